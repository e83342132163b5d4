#pragma once

#include <QAbstractTableModel>

#include "tables/tablerow.h"

// The texts of a pane's table as an item model, for the view that shows them and for
// assistive technology, which reads a cell with its row and its column's heading. It
// holds the table as the pane last laid it out; a new one with the same rows and
// columns changes only the cells whose texts differ, so that a selection moving over
// the rows does not reset what a screen reader is reading.
class CTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetGrid(CTableGrid grid);
    const CTableGrid& Grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // A cell's text, and its own heading as its description where the row has headings
    // of its own.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Only a row of values can be selected: not a title nor a blank row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    CTableGrid grid_;
};
