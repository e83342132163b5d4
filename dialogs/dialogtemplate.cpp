#include "dialogs/dialogtemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The side of a dialog's icon, in pixels.
constexpr int kIconSize = 32;
// The least width of a value label and of a button, in horizontal dialog units.
constexpr int kValueWidth = 30;
constexpr int kButtonWidth = 50;

} // namespace

void CTemplateDialog::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void SetKeyboardOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

CDialogTemplate::CDialogTemplate(QDialog* dialog, const QString& caption)
    : dialog_(dialog), units_(DialogFont())
{
    dialog->setWindowTitle(caption);
    dialog->setFont(DialogFont());
    // A modal frame with a caption and a system menu: no help button.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QGroupBox* CDialogTemplate::GroupBox(const QString& text) const
{
    return new QGroupBox(text);
}

QLabel* CDialogTemplate::Icon(const char* name, const QIcon& icon) const
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(icon.pixmap(kIconSize, kIconSize));
    label->setAlignment(Qt::AlignTop);
    return label;
}

QLabel* CDialogTemplate::Label(const QString& text, QWidget* buddy) const
{
    auto* label = new QLabel(text);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
        buddy->setAccessibleName(QString(text).remove('&'));
    }
    return label;
}

QLabel* CDialogTemplate::ValueLabel(const char* name, const QString& accessibleName) const
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    label->setMinimumWidth(units_.Rect(0, 0, kValueWidth, 0).width());
    return label;
}

void ShowValue(QLabel* label, const QString& text)
{
    label->setText(text);
    // A figure wider than the label widens the dialog at once, not at the next event.
    if (label->sizeHint().width() <= label->width())
        return;
    for (QWidget* holder = label->parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
        if (QLayout* layout = holder->layout())
            layout->activate();
        if (holder->isWindow())
            break;
    }
}

QLineEdit* CDialogTemplate::Edit(const char* name, int width) const
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(units_.Rect(0, 0, width, 0).width());
    return edit;
}

QComboBox* CDialogTemplate::DropDownList(const char* name, int width, int entries, bool editable) const
{
    auto* list = new QComboBox;
    list->setObjectName(name);
    if (editable) {
        list->setEditable(true);
        // Typed names are taken as they stand: no completion, nothing added to the list.
        list->setCompleter(nullptr);
        list->setInsertPolicy(QComboBox::NoInsert);
        // A typed name stays typed: neither Enter nor leaving the box picks the entry of
        // that name, which would replace the values in the fields by the entry's.
        list->lineEdit()->disconnect(SIGNAL(returnPressed()));
        list->lineEdit()->disconnect(SIGNAL(editingFinished()));
    }
    list->setMinimumWidth(units_.Rect(0, 0, width, 0).width());
    list->setMaxVisibleItems(qMax(1, entries));
    return list;
}

QListWidget* CDialogTemplate::List(const char* name, int width, int height) const
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumSize(units_.Rect(0, 0, width, height).size());
    return list;
}

QPushButton* CDialogTemplate::Button(const char* name, const QString& text) const
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // As wide as the templates' buttons at the least.
    button->setMinimumWidth(units_.Rect(0, 0, kButtonWidth, 0).width());
    return button;
}

QCheckBox* CDialogTemplate::CheckBox(const char* name, const QString& text) const
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

QVBoxLayout* CDialogTemplate::ButtonColumn(std::initializer_list<QPushButton*> buttons) const
{
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();
    return column;
}

void CDialogTemplate::SetLayout(QLayout* layout) const
{
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog_->setLayout(layout);
}
