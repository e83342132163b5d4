/*
 * Puts messages, yes-or-no questions and file failures into message boxes. Everything passes
 * through one function, which builds the box, relabels its answer buttons and waits for the user,
 * so the button pressed comes back as a plain return value. The sink asks its callback for the
 * parent window at each message instead of keeping a pointer to it.
 */
#include "app/messageboxsink.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <cstring>

#include "dialogs/dialogstyle.h"

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QCoreApplication::translate("CMainFrame", kAppTitle), text, buttons, parent);
    // Mnemonics on the answers of a question, so that a key gives each.
    const std::pair<QMessageBox::StandardButton, const char*> answers[] = {
        {QMessageBox::Save, QT_TRANSLATE_NOOP("MessageBox", "&Save")},
        {QMessageBox::Discard, QT_TRANSLATE_NOOP("MessageBox", "&Discard")},
        {QMessageBox::Yes, QT_TRANSLATE_NOOP("MessageBox", "&Yes")},
        {QMessageBox::No, QT_TRANSLATE_NOOP("MessageBox", "&No")},
    };
    // The lookup gives null for a button the box was not asked to have, so a box with OK alone
    // passes through unchanged.
    for (const auto& [button, label] : answers)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QCoreApplication::translate("MessageBox", label));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowFileFailure(QWidget* parent, const QString& what, const QString& path, int error)
{
    // The path is put in before the reason is appended, so a percent sign in the system's text
    // cannot be taken for a place marker.
    ShowMessageBox(parent, QMessageBox::Warning,
                   what.arg(QDir::toNativeSeparators(path)) + ": " +
                       QString::fromLocal8Bit(std::strerror(error)) + '.');
}

void CMessageBoxSink::ShowMessage(const std::string& text)
{
    ShowMessageBox(parent_(), QMessageBox::Warning, QString::fromStdString(text));
}

bool CMessageBoxSink::AskYesNo(const std::string& text)
{
    // Only Yes gives true; any other way out of the box counts as no.
    return ShowMessageBox(parent_(), QMessageBox::Question, QString::fromStdString(text),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
