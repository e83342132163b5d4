#include "dialogs/dialogtemplate.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The side of a dialog's icon, in pixels.
constexpr int kIconSize = 32;
// Height of one entry of an open drop-down list, in vertical dialog units.
constexpr int kListEntryHeight = 8;
// The width of a value label on its template, in pixels.
constexpr char kTemplateWidth[] = "templateWidth";
// A static text of at least this height (in vertical dialog units) holds two lines.
constexpr int kTwoLines = 16;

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

CDialogTemplate::CDialogTemplate(QDialog* dialog, const QString& caption, int width, int height)
    : dialog_(dialog), units_(DialogFont())
{
    dialog->setWindowTitle(caption);
    dialog->setFont(DialogFont());
    dialog->setFixedSize(units_.Rect(0, 0, width, height).size());
    // A modal frame with a caption and a system menu: no help button, no resizing.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QGroupBox* CDialogTemplate::GroupBox(const QString& text, int x, int y, int width, int height) const
{
    auto* box = new QGroupBox(text, dialog_);
    units_.Place(box, x, y, width, height);
    return box;
}

QLabel* CDialogTemplate::Icon(const char* name, const QIcon& icon, int x, int y, int width, int height) const
{
    auto* label = new QLabel(dialog_);
    label->setObjectName(name);
    label->setPixmap(icon.pixmap(kIconSize, kIconSize));
    label->setGeometry(QRect(units_.Rect(x, y, width, height).topLeft(), QSize(kIconSize, kIconSize)));
    return label;
}

QLabel* CDialogTemplate::Label(const QString& text, int x, int y, int width, int height) const
{
    return MakeLabel(text, x, y, width, height, Qt::AlignLeft);
}

QLabel* CDialogTemplate::RightLabel(const QString& text, int x, int y, int width, int height) const
{
    return MakeLabel(text, x, y, width, height, Qt::AlignRight);
}

QLabel* CDialogTemplate::MakeLabel(const QString& text, int x, int y, int width, int height,
                                   Qt::Alignment alignment) const
{
    auto* label = new QLabel(text, dialog_);
    label->setAlignment(alignment | Qt::AlignTop);
    QRect place = units_.Rect(x, y, width, height);
    const QFontMetrics metrics(dialog_->font());
    if (height >= kTwoLines) {
        label->setWordWrap(true);
    } else {
        // The template was measured with another font: a one-line text that needs more
        // room grows away from its anchor instead of being cut or wrapped.
        const int needed = metrics.horizontalAdvance(text);
        if (needed > place.width()) {
            if (alignment & Qt::AlignRight)
                place.setLeft(place.right() + 1 - needed);
            else
                place.setWidth(needed);
        }
        place.setHeight(qMax(place.height(), metrics.height()));
    }
    label->setGeometry(place);
    return label;
}

QLabel* CDialogTemplate::ValueLabel(const char* name, const QString& text, int x, int y, int width,
                                    int height) const
{
    QLabel* label = MakeLabel(text, x, y, width, height, Qt::AlignLeft);
    label->setObjectName(name);
    label->setProperty(kTemplateWidth, units_.Rect(x, y, width, height).width());
    return label;
}

void ShowValue(QLabel* label, const QString& text)
{
    label->setText(text);
    const int needed = label->fontMetrics().horizontalAdvance(text);
    label->resize(qMax(label->property(kTemplateWidth).toInt(), needed), label->height());
}

QLineEdit* CDialogTemplate::Edit(const char* name, int x, int y, int width, int height) const
{
    auto* edit = new QLineEdit(dialog_);
    edit->setObjectName(name);
    units_.Place(edit, x, y, width, height);
    return edit;
}

QComboBox* CDialogTemplate::DropDownList(const char* name, int x, int y, int width, int height,
                                         bool editable) const
{
    auto* list = new QComboBox(dialog_);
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
    const QRect closed = units_.Rect(x, y, width, height);
    list->setGeometry(closed.x(), closed.y(), closed.width(), list->sizeHint().height());
    list->setMaxVisibleItems(qMax(1, height / kListEntryHeight - 1));
    return list;
}

QListWidget* CDialogTemplate::List(const char* name, int x, int y, int width, int height) const
{
    auto* list = new QListWidget(dialog_);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    units_.Place(list, x, y, width, height);
    return list;
}

QPushButton* CDialogTemplate::Button(const char* name, const QString& text, int x, int y, int width,
                                     int height) const
{
    auto* button = new QPushButton(text, dialog_);
    button->setObjectName(name);
    units_.Place(button, x, y, width, height);
    return button;
}
