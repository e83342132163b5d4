// The forces and results tables: what the two panes of a document window draw,
// and the hit test and selection of the forces pane.
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cbattle.h"
#include "shipmath.h"
#include "statistics.h"

namespace {

// A number formatted by the C library. The texts are as long as the value needs:
// "%.2f" of a huge mass runs to hundreds of digits.
std::string Format(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Draws texts on one table row, anchored in character widths.
class RowWriter {
public:
    RowWriter(CTextCanvas& canvas, const CTextMetrics& metrics, std::int64_t row)
        : canvas_(canvas), width_(metrics.aveCharWidth), top_(static_cast<int>(row * metrics.height))
    {
    }

    void Left(int anchor, const std::string& text) { Draw(TextAlign::Left, anchor, text); }
    void Right(int anchor, const std::string& text) { Draw(TextAlign::Right, anchor, text); }
    int Top() const { return top_; }

private:
    void Draw(TextAlign align, int anchor, const std::string& text)
    {
        canvas_.SetTextAlign(align);
        canvas_.DrawText(anchor * width_, top_, text);
    }

    CTextCanvas& canvas_;
    int width_;
    int top_;
};

std::string Rate(bool available, double rate)
{
    return available ? Format("%.1f", rate) : "n/a";
}

// A percentage of a race whose base (ships or mass brought) is 0 has no value.
std::string Percent(bool available, double percent)
{
    return available ? Format("%.2f", percent) : "n/a";
}

void DrawGroupRow(RowWriter& row, const CGroup& group, int battleCount)
{
    const CShipType& type = *group.type;
    row.Right(5, Format("%i", group.ships));
    row.Left(6, group.typeName);
    row.Right(35, Format("%i x", type.attacks));
    row.Left(36, Format("%.2f", Attack(group.weaponsTech, type.weapons)));
    row.Right(54, Format("%.2f", group.defence));
    row.Right(60, group.cargoType);
    row.Right(67, Format("%.2f", group.cargoQuantity));
    row.Right(74, Format("%i", group.left));
    if (battleCount < 1)
        return;
    const CGroupResults results = GroupResults(group, battleCount);
    row.Right(84, Format("%.3f", results.average));
    row.Right(89, Format("%i", group.minLeft));
    row.Right(94, Format("%i", group.maxLeft));
    row.Right(104, Format("%.3f", results.deviation));
    row.Right(110, Rate(results.hasHitRate, results.hitRate));
    row.Right(116, Rate(results.hasShieldRate, results.shieldRate));
    row.Right(126, Format("%.3f", results.shotsPerBattle));
    row.Right(136, Format("%.3f", results.killsPerBattle));
}

} // namespace

void CBattle::DrawForces(CTextCanvas& canvas, const CRect& client)
{
    textMetrics = canvas.MeasureFont();
    const int battleCount = raceTable.battleCount;
    std::int64_t r = 0;
    for (int i = 0; i < raceTable.raceCount; ++i) {
        const CRace& race = *raceTable.races[i];
        // The heading takes the alignment every group row restores: left, as the canvas starts.
        canvas.DrawText(0, static_cast<int>(r * textMetrics.height), race.name + " Groups");
        ++r;
        for (int j = 0; j < race.groupCount; ++j) {
            RowWriter row(canvas, textMetrics, r);
            const TextAlign kept = canvas.SetTextAlign(TextAlign::Right);
            DrawGroupRow(row, *race.groups[j], battleCount);
            if (i == selectedRace && j == selectedGroup)
                canvas.InvertRect(
                    CRect{client.left, row.Top(), client.right, row.Top() + textMetrics.height});
            canvas.SetTextAlign(kept);
            ++r;
        }
        ++r; // the blank row
    }
}

int CBattle::ForcesRowCount() const
{
    int rows = 0;
    for (const auto& race : raceTable.races)
        rows += race->groupCount + 2;
    return rows;
}

bool CBattle::SelectAt(int /*x*/, int y)
{
    selectedRace = -1;
    selectedGroup = -1;
    const std::int64_t height = textMetrics.height;
    std::int64_t r = 0;
    for (int i = 0; i < raceTable.raceCount; ++i) {
        ++r; // heading
        for (int j = 0; j < raceTable.races[i]->groupCount; ++j, ++r) {
            if (r * height <= y && y < (r + 1) * height) {
                selectedRace = i;
                selectedGroup = j;
            }
        }
        ++r; // blank row
    }
    return true;
}

bool CBattle::HasSelection() const
{
    // A selection that names no group (it can only come from a stale index) is none.
    return selectedRace >= 0 && selectedRace < raceTable.raceCount && selectedGroup >= 0 &&
           selectedGroup < raceTable.races[selectedRace]->groupCount;
}

void CBattle::DeleteSelectedGroup()
{
    if (!HasSelection())
        return;
    DeleteGroup(selectedRace, selectedGroup);
    // The group that followed moves up into the selected index; after the last group
    // of a race there is none, and the selection is cleared.
    if (selectedGroup >= raceTable.races[selectedRace]->groupCount) {
        selectedRace = -1;
        selectedGroup = -1;
    }
}

void CBattle::DrawResults(CTextCanvas& canvas) const
{
    const CTextMetrics metrics = canvas.MeasureFont();
    const int battleCount = raceTable.battleCount;
    const TextAlign kept = canvas.SetTextAlign(TextAlign::Left);
    RowWriter heading(canvas, metrics, 0);
    heading.Left(0, "Results");
    if (battleCount > 0) {
        heading.Right(15, Format("%.2f", AverageLength(raceTable)));
        heading.Right(25, Format("%li", static_cast<long>(raceTable.shortestBattle)));
        heading.Right(35, Format("%li", static_cast<long>(raceTable.longestBattle)));
    }
    for (int i = 0; i < raceTable.raceCount; ++i) {
        const CRace& race = *raceTable.races[i];
        const CRaceResults results = RaceResults(race, battleCount);
        RowWriter row(canvas, metrics, 1 + static_cast<std::int64_t>(i));
        row.Left(0, race.name);
        row.Right(21, Format("%i", race.survivedBattles));
        if (battleCount > 0)
            row.Right(31, Format("%.3f", results.survival));
        row.Right(41, Format("%" PRId64, results.initialShips));
        row.Right(51, Format("%.2f", results.initialMass));
        if (battleCount > 0) {
            row.Right(61, Format("%.2f", results.shipsLeft));
            row.Right(71, Percent(results.hasShipsLeftPercent, results.shipsLeftPercent));
            row.Right(81, Format("%.2f", results.massLeft));
            row.Right(91, Percent(results.hasMassLeftPercent, results.massLeftPercent));
        }
    }
    canvas.SetTextAlign(kept);
}

int CBattle::ResultsRowCount() const
{
    return raceTable.raceCount + 1;
}
