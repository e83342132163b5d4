#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

// Helpers of the dialog tests. Dialogs and message boxes are modal, so whatever
// answers them has to be waiting in the event loop before they open.

// Lets GoogleTest print the texts of failed comparisons.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// What a message box showed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers every message box that opens while it lives, with the queued answers in
// order and then with the box's escape button, and keeps what each box showed. A box
// that a test did not expect is answered too, so the test fails instead of hanging.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::deque<QMessageBox::StandardButton> queued = {}) : answers(std::move(queued))
    {
        qApp->installEventFilter(this);
    }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

    std::deque<QMessageBox::StandardButton> answers;
    std::vector<SeenBox> seen;

    QString Texts() const
    {
        QStringList texts;
        for (const SeenBox& box : seen)
            texts << box.text;
        return texts.join('|');
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show)
            return false;
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        QTimer::singleShot(0, box, [box, answer] {
            QAbstractButton* button =
                answer != QMessageBox::NoButton ? box->button(answer) : box->escapeButton();
            if (button != nullptr)
                button->click();
            else
                box->reject();
        });
        return false;
    }
};

// Runs act on the next modal dialog that opens on top of the one active now, then
// closes it with Cancel if act left it open.
inline void OnNextModal(std::function<void(QDialog&)> act)
{
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto triesLeft = std::make_shared<int>(400);
    // A dialog that never came is not answered in the next test.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QObject::connect(timer, &QTimer::timeout, [timer, before, act = std::move(act), triesLeft, test] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (test != ::testing::UnitTest::GetInstance()->current_test_info()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (modal == nullptr || modal == before) {
            if (--*triesLeft == 0)
                timer->deleteLater();
            return;
        }
        // Deleted once control is back in this loop, after act and its inner loops.
        timer->stop();
        timer->deleteLater();
        const QPointer<QDialog> dialog = modal;
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        act(*modal);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// True once the widget has the keyboard focus. The focus moves when a window is
// activated, which the platform reports in its own time.
inline bool HasFocusSoon(const QWidget* widget)
{
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }, 2000);
}

// The child of that name; fails the test when there is none.
template <typename Control> Control* Find(const QWidget& dialog, const char* name)
{
    auto* control = dialog.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

inline QString Text(const QWidget& dialog, const char* name)
{
    if (auto* edit = dialog.findChild<QLineEdit*>(name))
        return edit->text();
    if (auto* label = dialog.findChild<QLabel*>(name))
        return label->text();
    ADD_FAILURE() << "no field or label " << name;
    return {};
}

// The labels of the dialog whose text does not fit into them.
inline QStringList CutLabels(const QDialog& dialog)
{
    QStringList cut;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
        if (!fits)
            cut << label->text();
    }
    return cut;
}

// The entries of a list as shown.
inline QStringList Entries(const QComboBox& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.itemText(i);
    return entries;
}

inline QStringList Entries(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// The texts of the fields and labels of those names, joined by blanks.
inline QString Texts(const QWidget& dialog, std::initializer_list<const char*> names)
{
    QStringList texts;
    for (const char* name : names)
        texts << Text(dialog, name);
    return texts.join(' ');
}

// The group editor's edit fields, and its design and derived value labels.
inline QString GroupFields(const QWidget& d)
{
    return Texts(d, {"ships", "driveTech", "weaponTech", "shieldTech", "cargoTech", "cargoCarried"});
}

inline QString GroupLabels(const QWidget& d)
{
    return Texts(d,
                 {"drive", "attacks", "weapons", "shields", "cargo", "attack", "defence", "cargoCapacity"});
}

// The ship design editor's edit fields, and its labels: unloaded and loaded mass,
// speed and shield, then attack and cargo capacity.
inline QString DesignFields(const QWidget& d)
{
    return Texts(d, {"drive", "attacks", "weapons", "shields", "cargo", "driveTech", "weaponTech",
                     "shieldTech", "cargoTech"});
}

inline QString DesignLabels(const QWidget& d)
{
    return Texts(d, {"unloadedMass", "loadedMass", "unloadedSpeed", "loadedSpeed", "unloadedShield",
                     "loadedShield", "attack", "cargoCapacity"});
}

inline void ClickOk(const QWidget& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
}

// Replaces the text of a field as a player does: select it all and type over it.
inline void TypeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// Replaces the text of a field at once, as pasting does. Typed key by key, a text
// such as "-1" raises a message at its first key.
inline void Paste(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    field->insert(text);
}

// Chooses the entry of a drop-down list as a click into its open list does: one
// change of the selection, straight to the entry.
inline void Choose(QComboBox* list, const QString& entry)
{
    const int target = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    EXPECT_GE(target, 0) << entry.toStdString();
    list->setFocus();
    list->setCurrentIndex(target);
}

// The names of the controls that the Tab key visits from the first, in order.
inline QStringList KeyboardOrder(QWidget& first, int steps)
{
    QStringList names;
    first.setFocus();
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            names << "(none)";
            break;
        }
        // The edit field of a drop-down list answers for its list.
        const bool inList = focus->objectName().isEmpty() && qobject_cast<QComboBox*>(focus->parentWidget());
        names << (inList ? focus->parentWidget()->objectName() : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}
