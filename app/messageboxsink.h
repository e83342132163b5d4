#pragma once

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

// What the model reports is shown in message boxes over the main window.
class CMessageBoxSink : public CMessageSink {
public:
    explicit CMessageBoxSink(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

private:
    std::function<QWidget*()> parent_;
};
