#include "app/messageboxsink.h"

#include <QDir>
#include <cstring>

#include "dialogs/dialogstyle.h"

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, kAppTitle, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowFileFailure(QWidget* parent, const QString& what, const QString& path, int error)
{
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
    return ShowMessageBox(parent_(), QMessageBox::Question, QString::fromStdString(text),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
