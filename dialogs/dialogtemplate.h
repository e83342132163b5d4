#pragma once

#include <QDialog>
#include <Qt>
#include <initializer_list>

#include "dialogs/dialogstyle.h"

class QComboBox;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QString;

// A dialog whose stored values are set between its construction and its showing: it
// sets up its controls from them when it is first shown.
class CTemplateDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    virtual void OnInitDialog() = 0;
    void showEvent(QShowEvent* event) override;

private:
    bool initialised_ = false;
};

// The order in which the Tab key visits the controls.
void SetKeyboardOrder(std::initializer_list<QWidget*> controls);

// Builds a dialog from its template: caption, fixed size and the dialog font, and
// every control at its place in dialog units. Controls are created in the order of
// the template, which is also the order in which they are stacked.
class CDialogTemplate {
public:
    CDialogTemplate(QDialog* dialog, const QString& caption, int width, int height);

    QGroupBox* GroupBox(const QString& text, int x, int y, int width, int height) const;
    // An icon of 32 by 32 pixels at the top left corner of its place, whatever the size
    // of the place: icons keep their size in every dialog font.
    QLabel* Icon(const char* name, const QIcon& icon, int x, int y, int width, int height) const;
    // Static texts start at their top. A text of two lines' height wraps at its width;
    // one of one line keeps to its line and widens when the font needs more room.
    QLabel* Label(const QString& text, int x, int y, int width, int height) const;
    QLabel* RightLabel(const QString& text, int x, int y, int width, int height) const;
    // A label that shows a figure; set its texts with ShowValue.
    QLabel* ValueLabel(const char* name, const QString& text, int x, int y, int width, int height) const;
    QLineEdit* Edit(const char* name, int x, int y, int width, int height) const;
    // A drop-down list; the height is that of the open list, the closed box has the
    // height of one entry. With an edit field a name can also be typed into it.
    QComboBox* DropDownList(const char* name, int x, int y, int width, int height,
                            bool editable = false) const;
    QListWidget* List(const char* name, int x, int y, int width, int height) const;
    QPushButton* Button(const char* name, const QString& text, int x, int y, int width, int height) const;

private:
    QLabel* MakeLabel(const QString& text, int x, int y, int width, int height,
                      Qt::Alignment alignment) const;

    QDialog* dialog_;
    CDialogUnits units_;
};

// Shows a figure in a value label, widening it when the figure needs more room than
// its template gave it, so that no digit is cut.
void ShowValue(QLabel* label, const QString& text);
