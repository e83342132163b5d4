#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>

#include "tests/modalanswers.h"

// Helpers of the dialog and window tests: controls found by name and windows by type,
// their texts, and keys typed as a player types them. ModalAnswers answers the dialogs
// and their message boxes.

// Lets GoogleTest print the texts of failed comparisons.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// True once the widget has the keyboard focus. The focus moves when a window is
// activated, which the platform reports in its own time.
inline bool HasFocusSoon(const QWidget* widget)
{
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }, 2000);
}

// The window, never shown, of the stand-ins below. It stays to the end of the run:
// widgets cannot outlive the application.
inline QWidget* StandIns()
{
    static QPointer<QWidget> window;
    if (window.isNull())
        window = new QWidget;
    return window;
}

// What a lookup returns in place of a missing control, so that the failed test goes
// on instead of crashing: a control of the type that belongs to no window under test.
template <typename Control> Control* StandIn()
{
    auto* control = new Control;
    control->setParent(StandIns()); // a child widget, not a window of its own
    return control;
}

// The control of the type and name among the widget's descendants. A missing one fails
// the test and a stand-in takes its place: the result is never null.
template <typename Control> Control* Find(const QWidget& widget, const QString& name)
{
    if (auto* control = widget.findChild<Control*>(name))
        return control;
    const QString in = widget.objectName().isEmpty() ? QString() : " \"" + widget.objectName() + '"';
    ADD_FAILURE() << "no " << Control::staticMetaObject.className() << " \"" << name.toStdString() << "\" in "
                  << widget.metaObject()->className() << in.toStdString();
    return StandIn<Control>();
}

// The top-level windows of the type, shown or hidden.
template <typename Window> QList<Window*> TopLevels()
{
    QList<Window*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget))
            windows << window;
    return windows;
}

// The one top-level window of the type. None or several fail the test; in place of
// none comes a stand-in.
template <typename Window> Window* TopLevel()
{
    const QList<Window*> windows = TopLevels<Window>();
    if (windows.size() == 1)
        return windows.front();
    ADD_FAILURE() << windows.size() << " top-level windows " << Window::staticMetaObject.className()
                  << " where one was expected";
    return windows.isEmpty() ? StandIn<Window>() : windows.front();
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
        // A mnemonic's "&" is not shown.
        QString shown = label->text();
        if (label->buddy() != nullptr)
            shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : label->fontMetrics().horizontalAdvance(shown) <= label->width();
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
    QTest::mouseClick(Find<QPushButton>(dialog, "ok"), Qt::LeftButton);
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
