#pragma once

#include <QDialog>
#include <Qt>
#include <initializer_list>

#include "dialogs/dialogstyle.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QLayout;
class QString;
class QVBoxLayout;

// The order in which the Tab key visits the controls.
void SetKeyboardOrder(std::initializer_list<QWidget*> controls);

// Builds a dialog from its template: caption, the dialog font, and the controls in the
// template's order and grouping, for the dialog to place on Qt's layouts, so that it
// fits any font, scale and text. Widths are what a field takes where the screen has room
// for it, in horizontal dialog units; labels name the control they stand for (their mnemonic moves the
// keyboard there, and assistive technology reads them as its name).
class CDialogTemplate {
public:
    CDialogTemplate(QDialog* dialog, const QString& caption);

    QGroupBox* GroupBox(const QString& text) const;
    // An icon of 32 by 32 pixels: icons keep their size in every dialog font.
    QLabel* Icon(const char* name, const QIcon& icon) const;
    QLabel* Label(const QString& text, QWidget* buddy = nullptr) const;
    // A label that shows a figure; its accessible name says which.
    QLabel* ValueLabel(const char* name, const QString& accessibleName) const;
    QLineEdit* Edit(const char* name, int width) const;
    // A drop-down list showing that many entries when open. With an edit field a name
    // can also be typed into it.
    QComboBox* DropDownList(const char* name, int width, int entries, bool editable = false) const;
    QListWidget* List(const char* name, int width, int height) const;
    QPushButton* Button(const char* name, const QString& text) const;
    QCheckBox* CheckBox(const char* name, const QString& text) const;
    // The buttons one below the other, as the templates stand them at the right.
    QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons) const;
    // The dialog's layout; the dialog first takes the size its content wants, within the
    // screen.
    void SetLayout(QLayout* layout) const;

private:
    QDialog* dialog_;
    CDialogUnits units_;
};

// Shows a figure in a value label.
void ShowValue(QLabel* label, const QString& text);
