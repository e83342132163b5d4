/*
 * Keeps value labels in step with the fields: a key in a followed field reads the fields back,
 * recomputes the texts and shows them, while changes made by SetControls stop at the
 * settingControls_ flag.
 */
#include "dialogs/editordialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

CEditorDialog::CEditorDialog(int valueLabels, QWidget* parent) : CTemplateDialog(parent), values_(valueLabels)
{
}

void CEditorDialog::SetControls()
{
    // Setting a text emits textChanged; without the flag the first field set would have the others
    // read back with their old texts.
    const QScopedValueRollback guard(settingControls_, true);
    SetFields();
    ShowValues();
}

void CEditorDialog::ShowFigures()
{
    Recalculate();
    ShowValues();
}

void CEditorDialog::SetValueLabel(int index, QLabel* label)
{
    values_[index].label = label;
}

void CEditorDialog::SetValueText(int index, const QString& text)
{
    values_[index].text = text;
}

void CEditorDialog::FollowFields(std::initializer_list<QLineEdit*> fields)
{
    for (QLineEdit* field : fields)
        connect(field, &QLineEdit::textChanged, this, &CEditorDialog::FieldChanged);
}

void CEditorDialog::FieldChanged()
{
    if (settingControls_)
        return;
    // A failing field has been reported; the figures follow what could be read.
    ReadFields();
    ShowFigures();
}

void CEditorDialog::ShowValues()
{
    for (const CValueLabel& value : values_)
        ShowValue(value.label, value.text);
}
