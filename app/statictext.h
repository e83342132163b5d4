#pragma once

#include <QLabel>

// A text of a dialog template: one line from the top left corner of its place.
inline QLabel* StaticText(const QString& text, QWidget* dialog)
{
    auto* label = new QLabel(text, dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
