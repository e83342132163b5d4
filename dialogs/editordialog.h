#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

#include "dialogs/dialogtemplate.h"

class QLabel;
class QLineEdit;

// An editor of stored values: its fields and lists show them, its value labels show
// figures computed from them, and the figures follow every key typed into a field
// that takes part in them.
class CEditorDialog : public CTemplateDialog {
public:
    // The editor has value labels numbered from 0 to valueLabels - 1.
    CEditorDialog(int valueLabels, QWidget* parent);

protected:
    // Puts the stored values into the fields and lists, and shows the figures last
    // computed. What the fields report meanwhile is no key of the player's.
    void SetControls();
    // Computes the figures of the stored values and shows them.
    void ShowFigures();

    // The editor's own part of SetControls: the stored values into its controls.
    virtual void SetFields() = 0;
    // Reads the fields back into the stored values; false when a field failed, which
    // has then been reported (see CFieldReader).
    virtual bool ReadFields() = 0;
    // Sets the texts of the value labels from the stored values.
    virtual void Recalculate() = 0;

    // The label that shows the figure of that number.
    void SetValueLabel(int index, QLabel* label);
    void SetValueText(int index, const QString& text);
    // Each key typed into these fields reads the fields back and shows the figures anew.
    void FollowFields(std::initializer_list<QLineEdit*> fields);

private:
    void FieldChanged();
    void ShowValues();

    struct CValueLabel {
        QLabel* label = nullptr;
        QString text;
    };
    std::vector<CValueLabel> values_;
    bool settingControls_ = false;
};
