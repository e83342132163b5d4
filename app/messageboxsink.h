#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <functional>

#include "battle/messages.h"

class QWidget;

// A message box captioned with the program's title, owned by the given window.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// A warning that a file operation failed: what (with %1 for the file's path), then the
// system's reason for the errno value.
void ShowFileFailure(QWidget* parent, const QString& what, const QString& path, int error);

// What the model reports is shown in message boxes over the main window, in the
// program's language.
class CMessageBoxSink : public CMessageSink {
    Q_DECLARE_TR_FUNCTIONS(CMessageBoxSink)

public:
    explicit CMessageBoxSink(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}
    void ShowMessage(const CMessage& message) override;
    bool AskYesNo(const CMessage& question) override;
    // The text shown for the message.
    static QString Text(const CMessage& message);

private:
    std::function<QWidget*()> parent_;
};
