/*
 * Puts the answer of a goal search into words. GoalAnswerWindowText picks a sentence by the kind
 * of answer and fills it with pieces from the helpers above it: the goal, the figure with its
 * interval, the outcome and the field. Two races can be involved, the one whose group is varied
 * and the one the goal is about, and the wording depends on whether they are the same. The battle
 * must still have the races and groups that the search refers to, as their indexes are used
 * unchecked.
 */
#include "app/goalanswertext.h"

#include <QCoreApplication>
#include <QStringList>

#include "analysis/goalsearch.h"
#include "battle/battle.h"
#include "textio/goaltext.h"

namespace {

QString T(const char* text)
{
    return QCoreApplication::translate("GoalAnswerText", text);
}

// Twelve significant digits, enough for the values tried without showing rounding in the last
// places.
QString Number(double value)
{
    return QString::asprintf("%.12g", value);
}

// The goal's group is read for keeps only. A share is shown in per cent, so 0.95 gives "Zorg
// survives >= 95%"; the last % in the pattern has no digit after it and stays as text.
QString GoalText(const CBattle& battle, const CGoal& goal)
{
    const CRace& race = *battle.Races().races[goal.race];
    const QString name = QString::fromStdString(race.name);
    switch (goal.kind) {
    case GoalKind::Keeps:
        return T("%1/%2 keeps >= %3")
            .arg(name, QString::fromStdString(race.groups[goal.group]->typeName),
                 QString::asprintf("%g", goal.threshold));
    case GoalKind::Destroyed:
        return T("%1 destroyed >= %2%").arg(name, QString::asprintf("%g", goal.threshold * 100));
    case GoalKind::Survives:
        break;
    }
    return T("%1 survives >= %2%").arg(name, QString::asprintf("%g", goal.threshold * 100));
}

// The estimate and both limits share one number of decimals, chosen for this value. With one
// decimal, 0.869 within 0.847 to 0.889 gives "survival 86.9 % (84.7–88.9 %)".
QString FigureText(const CGoal& goal, const CGoalValue& value)
{
    const double scale = goal.kind == GoalKind::Keeps ? 1 : 100;
    const int decimals = GoalFigureDecimals(goal, value);
    const auto number = [&](double figure) { return QString::asprintf("%.*f", decimals, figure * scale); };
    const QString text = goal.kind == GoalKind::Survives    ? T("survival %1 % (%2–%3 %)")
                         : goal.kind == GoalKind::Destroyed ? T("destruction %1 % (%2–%3 %)")
                                                            : T("average %1 (%2–%3)");
    return text.arg(number(value.estimate), number(value.low), number(value.high));
}

// Unsure leaves the switch, so the final return also covers a value outside the cases.
QString OutcomeText(GoalOutcome outcome)
{
    switch (outcome) {
    case GoalOutcome::Met:
        return T("met");
    case GoalOutcome::NotMet:
        return T("not met");
    case GoalOutcome::Unsure:
        break;
    }
    return T("unsure");
}

QString FieldText(SweepField field)
{
    switch (field) {
    case SweepField::Ships:
        return T("ships");
    case SweepField::Drive:
        return T("drive");
    case SweepField::Weapons:
        return T("weapons");
    case SweepField::Shields:
        return T("shields");
    case SweepField::Cargo:
        break;
    }
    return T("cargo");
}

} // namespace

QString GoalAnswerWindowText(const CBattle& battle, const CGoalSearch& search)
{
    const CGoal& goal = search.Goal();
    const CSweep& target = search.Settings().target;
    // The race whose group is varied, which need not be the race of the goal.
    const CRace& race = *battle.Races().races[target.race];
    const QString raceName = QString::fromStdString(race.name);
    const QString typeName = QString::fromStdString(race.groups[target.group]->typeName);
    const QString goalText = GoalText(battle, goal);
    const QString cap = QString::number(search.Settings().cap);
    const CGoalAnswer answer = search.Answer();
    const std::vector<CGoalValue> values = search.Values();
    // Finds the figures by exact comparison, so it must be given a value taken from the search
    // itself, not one calculated anew; for any other it returns an empty text.
    const auto at = [&](double value) {
        for (const CGoalValue& tried : values)
            if (tried.value == value)
                return T("%1 at %2").arg(FigureText(goal, tried), Number(value));
        return QString();
    };
    const QString range = T("%1 to %2").arg(Number(answer.from), Number(answer.to));
    // The ends and evenly spread values of the range are always among them.
    const QString tried = T("%1 from %2").arg(QString::number(values.size()), range);
    switch (answer.kind) {
    case GoalAnswerKind::Boundary:
    // Both kinds name the nearest value that meets the goal, so they share the wording of the need
    // and part only after it.
    case GoalAnswerKind::Unclear: {
        const QString met = Number(answer.met);
        const bool other = target.race != goal.race;
        QString need;
        if (target.field == SweepField::Ships) {
            // When the goal holds upwards from 12, this reads "at least 12 Fighter ships", and
            // with another race's group "at least 12 Fighter ships of Zorg".
            need =
                (answer.holdsAbove ? T("at least %1 %2 ships") : T("at most %1 %2 ships")).arg(met, typeName);
            if (other)
                need = T("%1 of %2").arg(need, raceName);
        } else {
            const QString group = other ? T("%1 of %2").arg(typeName, raceName) : typeName;
            need = (answer.holdsAbove ? T("%1 %2 technology of at least %3")
                                      : T("%1 %2 technology of at most %3"))
                       .arg(group, FieldText(target.field), met);
        }
        // "Zorg needs" what Zorg brings; "Zorg survives >= 95% holds with" what others bring.
        const QString subject =
            !other && goal.kind != GoalKind::Destroyed
                ? T("%1 needs %2").arg(QString::fromStdString(battle.Races().races[goal.race]->name), need)
                : T("%1 holds with %2").arg(goalText, need);
        // The two figures show the turn from both sides, first the value that meets the goal and
        // then the one that does not.
        if (answer.kind == GoalAnswerKind::Boundary)
            return T("%1: %2, %3").arg(subject, at(answer.met), at(answer.notMet));
        // Equal ends mean that there are no separate met and not met values to name, so the doubt
        // is put on the whole range.
        if (answer.met == answer.notMet)
            return T("Not sure whether any value from %1 meets %2 after %3 battles a value: %4")
                .arg(range, goalText, cap, at(answer.met));
        // Lists each value whose interval still holds the threshold, in the order of the values.
        QStringList unsure;
        for (const CGoalValue& value : values)
            if (value.outcome == GoalOutcome::Unsure)
                unsure << at(value.value);
        return T("Not sure where %1 starts to hold after %2 battles a value: met at %3, not met at %4; the "
                 "95 % "
                 "interval still holds the threshold with %5")
            .arg(goalText, cap, at(answer.met), at(answer.notMet), unsure.join(QStringLiteral(", ")));
    }
    case GoalAnswerKind::AlwaysMet:
        return T("Every value tried (%1) meets %2: %3").arg(tried, goalText, at(answer.from));
    case GoalAnswerKind::NeverMet: {
        // The highest estimate is named as the nearest miss; on a tie the first value wins. It
        // stays null only when no value was tried, which gets a sentence without figures. The
        // pointer refers to the local copy of the values.
        const CGoalValue* best = nullptr;
        for (const CGoalValue& value : values)
            if (best == nullptr || value.estimate > best->estimate)
                best = &value;
        if (best == nullptr)
            return T("No value tried (%1) meets %2").arg(tried, goalText);
        return T("No value tried (%1) meets %2: at best %3").arg(tried, goalText, at(best->value));
    }
    case GoalAnswerKind::SeveralStretches: {
        QString text = T("%1 holds on more than one stretch of %2:").arg(goalText, range);
        // Lists all outcomes in order, as in "met at 5, not met at 6, met at 7". Comparing
        // addresses finds the last element, which gets no comma.
        for (const CGoalValue& value : values)
            text += QStringLiteral(" ") + T("%1 at %2").arg(OutcomeText(value.outcome), Number(value.value)) +
                    (&value == &values.back() ? QString() : QStringLiteral(","));
        return text;
    }
    case GoalAnswerKind::Stopped:
        break;
    }
    // A stopped search reports only how many values it has, without claiming anything about the
    // goal.
    return T("Stopped before the search ended, after %1 values").arg(QString::number(values.size()));
}
