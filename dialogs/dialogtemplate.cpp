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
#include <algorithm>

#include "dialogs/screenfit.h"

namespace {

// The side of a dialog's icon, in pixels.
constexpr int kIconSize = 32;
// The width of a value label at the least, and of a button where there is room, in
// horizontal dialog units.
constexpr int kValueWidth = 30;
constexpr int kButtonWidth = 50;

// A control that wants its size of the template and gives up room on a small screen,
// down to its own least size; a control whose content is wider (a long entry of a
// list) wants the content's width, and gives up room down to the template's. A side of
// zero leaves the control's own.
template <class Control> class CTemplateControl : public Control {
public:
    explicit CTemplateControl(const QSize& wanted) : wanted_(wanted) {}

    QSize sizeHint() const override { return Control::sizeHint().expandedTo(wanted_); }
    QSize minimumSizeHint() const override
    {
        QSize least = Control::minimumSizeHint();
        if (wanted_.width() > 0)
            least.setWidth(std::min(least.width(), wanted_.width()));
        if (wanted_.height() > 0)
            least.setHeight(std::min(least.height(), wanted_.height()));
        return least;
    }

private:
    QSize wanted_;
};

// A label of a figure: as wide as the template's at the least, and never narrower than
// its figure, which is not to be cut.
class CValueLabel : public QLabel {
public:
    explicit CValueLabel(int width) : width_(width) {}

    QSize sizeHint() const override
    {
        QSize size = QLabel::sizeHint();
        size.setWidth(std::max(size.width(), width_));
        return size;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int width_;
};

} // namespace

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
    auto* label = new CValueLabel(units_.Rect(0, 0, kValueWidth, 0).width());
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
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
        if (holder->isWindow()) {
            holder->resize(holder->size().expandedTo(holder->minimumSizeHint()));
            break;
        }
    }
}

QLineEdit* CDialogTemplate::Edit(const char* name, int width) const
{
    auto* edit = new CTemplateControl<QLineEdit>(units_.Rect(0, 0, width, 0).size());
    edit->setObjectName(name);
    return edit;
}

QComboBox* CDialogTemplate::DropDownList(const char* name, int width, int entries, bool editable) const
{
    auto* list = new CTemplateControl<QComboBox>(units_.Rect(0, 0, width, 0).size());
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
    list->setMaxVisibleItems(qMax(1, entries));
    return list;
}

QListWidget* CDialogTemplate::List(const char* name, int width, int height) const
{
    auto* list = new CTemplateControl<QListWidget>(units_.Rect(0, 0, width, height).size());
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QPushButton* CDialogTemplate::Button(const char* name, const QString& text) const
{
    // As wide as the templates' buttons where there is room.
    auto* button = new CTemplateControl<QPushButton>(units_.Rect(0, 0, kButtonWidth, 0).size());
    button->setText(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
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
    dialog_->setLayout(layout);
    FitToScreenWhenShown(*dialog_);
}
