#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

// Lets GoogleTest print the texts of failed comparisons.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Helpers of the dialog tests: the dialogs and message boxes are modal, so whatever
// answers them has to be waiting in the event loop before they open.

// Runs act on the next modal widget that opens on top of the one active now.
inline void OnNextModal(std::function<void(QWidget*)> act)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [before, act, poll](int triesLeft) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != before) {
            act(modal);
            *poll = nullptr; // breaks the cycle of the shared function
            return;
        }
        if (triesLeft == 0) {
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(5, [poll, triesLeft] {
            if (*poll)
                (*poll)(triesLeft - 1);
        });
    };
    QTimer::singleShot(0, [poll] {
        if (*poll)
            (*poll)(400);
    });
}

// What a message box showed.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message box with the button and keeps what it showed.
inline std::shared_ptr<SeenBox> AnswerNextBox(QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    auto seen = std::make_shared<SeenBox>();
    OnNextModal([seen, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
            return;
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->done(QMessageBox::NoButton);
    });
    return seen;
}
