/*
 * Serves a stored grid of texts to Qt's views and decides how much to announce when a new grid
 * replaces it. A grid of another size resets the model; one of the same size is compared row by
 * row, and only the span that differs is signalled. The other methods answer from the stored grid
 * alone.
 */
#include "app/tablemodel.h"

#include <optional>

namespace {

QString Shown(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Own columns are compared by address, not by content: equal headings held in another array count
// as a change, which costs no more than a repeated signal.
bool SameRow(const CTableGrid::Row& a, const CTableGrid::Row& b)
{
    return a.cells == b.cells && a.title == b.title && a.ownColumns.data() == b.ownColumns.data();
}

} // namespace

void CTableModel::SetGrid(CTableGrid grid)
{
    // A pane's columns never change; its rows do, as groups come and go.
    if (grid.rows.size() != grid_.rows.size() || grid.columns.size() != grid_.columns.size()) {
        // The old grid must stay in place until the reset is announced.
        beginResetModel();
        grid_ = std::move(grid);
        endResetModel();
        return;
    }
    // One span covers all changes: if rows 2 and 5 differ, rows 2 to 5 are signalled. With no
    // difference nothing is.
    std::optional<int> first;
    int last = 0;
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        if (!SameRow(grid.rows[r], grid_.rows[r])) {
            first = first.value_or(static_cast<int>(r));
            last = static_cast<int>(r);
        }
    // Stored before the signal, since views read the new texts in answer to it.
    grid_ = std::move(grid);
    if (first)
        emit dataChanged(index(*first, 0), index(last, columnCount() - 1));
}

// Cells have no children, so a valid parent has no rows, nor columns below.
int CTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(grid_.rows.size());
}

int CTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns.size());
}

QVariant CTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const CTableGrid::Row& row = grid_.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // A row may have fewer cells than the grid has columns, and a cell may hold no text; both show
    // as empty.
    const bool shown = column < row.cells.size() && row.cells[column];
    switch (role) {
    case Qt::DisplayRole:
        return shown ? Shown(*row.cells[column]) : QString();
    case Qt::AccessibleDescriptionRole:
        if (shown && column < row.ownColumns.size())
            return QString::fromLatin1(row.ownColumns[column].heading);
        return {};
    default:
        return {};
    }
}

QVariant CTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString::fromLatin1(grid_.columns[static_cast<std::size_t>(section)].heading);
}

Qt::ItemFlags CTableModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    const CTableGrid::Row& row = grid_.rows[static_cast<std::size_t>(index.row())];
    if (row.title || row.cells.empty())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
