/*
 * Puts the result of a goal search into one English line. GoalAnswerText takes the answer and the
 * tried values from the search, chooses a sentence by the kind of answer, and fills it with the
 * goal as worded by GoalText and with figures from FigureText. GoalFigureDecimals sets the
 * precision of those figures from the width of their interval.
 */
#include "textio/goaltext.h"

#include "base/format.h"
#include "battle/battle.h"

int GoalFigureDecimals(const CGoal& goal, const CGoalValue& value)
{
    const double scale = goal.kind == GoalKind::Keeps ? 1 : 100;
    // Enough decimals that the ends of a narrow interval read apart.
    const double width = (value.high - value.low) * scale;
    // The width is taken on the scale that is shown, so percentages count in points. Each
    // comparison that holds adds one decimal: survival from 0.951 to 0.957 is 0.6 wide and gets 1,
    // from 0.951 to 0.952 is 0.1 wide and gets 2, and an interval 0.01 wide gets 3. Keeps figures
    // start from 2 instead.
    return (goal.kind == GoalKind::Keeps ? 2 : 1) + (width < 0.2) + (width < 0.02);
}

namespace {

std::string GoalText(const CBattle& battle, const CGoal& goal)
{
    const CRace& race = *battle.Races().races[goal.race];
    if (goal.kind == GoalKind::Keeps)
        return race.name + "/" + race.groups[goal.group]->typeName +
               " keeps >= " + Format("%g", goal.threshold);
    // Thresholds of the other kinds are fractions: 0.95 reads as "95%". A Keeps threshold is
    // printed as it stands.
    return race.name + " " + GoalKindName(goal.kind) + " >= " + Format("%g%%", goal.threshold * 100);
}

std::string FigureText(const CGoal& goal, const CGoalValue& value)
{
    const char* name = goal.kind == GoalKind::Survives    ? "survival "
                       : goal.kind == GoalKind::Destroyed ? "destruction "
                                                          : "average ";
    const double scale = goal.kind == GoalKind::Keeps ? 1 : 100;
    const char* unit = goal.kind == GoalKind::Keeps ? "" : " %";
    const int decimals = GoalFigureDecimals(goal, value);
    // Estimate and both ends share one number of decimals, so they can be compared digit by digit.
    const auto number = [&](double figure) { return Format("%.*f", decimals, figure * scale); };
    return name + number(value.estimate) + unit + " (" + number(value.low) + "–" + number(value.high) + unit +
           ")";
}

} // namespace

std::string GoalAnswerText(const CBattle& battle, const CGoalSearch& search)
{
    const CGoal& goal = search.Goal();
    const CSweep& target = search.Settings().target;
    const CRace& race = *battle.Races().races[target.race];
    const CGroup& group = *race.groups[target.group];
    const bool ships = target.field == SweepField::Ships;
    const std::string goalText = GoalText(battle, goal);
    const CGoalAnswer answer = search.Answer();
    const std::vector<CGoalValue> values = search.Values();
    // Finds a tried value by exact comparison, so it must be given the very double that the search
    // tried; for one that is not in the list the text is empty.
    const auto at = [&](double value) {
        for (const CGoalValue& tried : values)
            if (tried.value == value)
                return FigureText(goal, tried) + " at " + Format("%.12g", value);
        return std::string();
    };
    const auto range = Format("%.12g", answer.from) + " to " + Format("%.12g", answer.to);
    // The ends and evenly spread values of the range are always among them.
    const std::string tried = std::to_string(values.size()) + " from " + range;
    switch (answer.kind) {
    case GoalAnswerKind::Boundary:
    case GoalAnswerKind::Unclear: {
        // When the goal holds above the boundary, the met value is the least that will do,
        // otherwise the most.
        const std::string bound = std::string(answer.holdsAbove ? "at least " : "at most ");
        // The race is named only when the varied group belongs to another race than the goal's;
        // otherwise the subject of the sentence names it already.
        const std::string of = target.race == goal.race ? "" : " of " + race.name;
        // "Zorg needs" what Zorg brings; "Zorg survives >= 95% holds with" what others bring.
        const std::string subject = target.race == goal.race && goal.kind != GoalKind::Destroyed
                                        ? battle.Races().races[goal.race]->name + " needs "
                                        : goalText + " holds with ";
        const std::string need =
            ships ? bound + Format("%.12g", answer.met) + " " + group.typeName + " ships" + of
                  : group.typeName + of + " " + SweepFieldName(target.field) + " technology of " + bound +
                        Format("%.12g", answer.met);
        if (answer.kind == GoalAnswerKind::Boundary)
            return subject + need + ": " + at(answer.met) + ", " + at(answer.notMet);
        // Equal ends leave no pair of met and unmet values to name, so the sentence speaks of the
        // whole range and gives the figures of that one value.
        if (answer.met == answer.notMet)
            return "Not sure whether any value from " + range + " meets " + goalText + " after " +
                   std::to_string(search.Settings().cap) + " battles a value: " + at(answer.met);
        std::string unsure;
        for (const CGoalValue& tried : values)
            if (tried.outcome == GoalOutcome::Unsure)
                unsure += (unsure.empty() ? "" : ", ") + at(tried.value);
        return "Not sure where " + goalText + " starts to hold after " +
               std::to_string(search.Settings().cap) + " battles a value: met at " + at(answer.met) +
               ", not met at " + at(answer.notMet) + "; the 95 % interval still holds the threshold with " +
               unsure;
    }
    case GoalAnswerKind::AlwaysMet:
        return "Every value tried (" + tried + ") meets " + goalText + ": " + at(answer.from);
    case GoalAnswerKind::NeverMet: {
        const CGoalValue* best = nullptr;
        // Only a strictly higher estimate replaces the best, so among equal ones the first in the
        // list is named. The pointer stays null only when nothing was tried.
        for (const CGoalValue& tried : values)
            if (best == nullptr || tried.estimate > best->estimate)
                best = &tried;
        return "No value tried (" + tried + ") meets " + goalText +
               (best != nullptr ? ": at best " + at(best->value) : std::string());
    }
    case GoalAnswerKind::SeveralStretches: {
        std::string text = goalText + " holds on more than one stretch of " + range + ":";
        // Iterating by reference matters: the last value is recognised by its address, and a copy
        // would never match it, leaving a comma at the end.
        for (const CGoalValue& tried : values)
            text += std::string(" ") + GoalOutcomeName(tried.outcome) + " at " +
                    Format("%.12g", tried.value) + (&tried == &values.back() ? "" : ",");
        return text;
    }
    case GoalAnswerKind::Stopped:
        break;
    }
    // Reached for a stopped search, as the other cases return their own sentence.
    return "Stopped before the search ended, after " + std::to_string(values.size()) + " values";
}
