#pragma once

// Answers to the modal dialogs and message boxes that the code under test opens. A
// modal runs an event loop of its own until it is closed, so its answer has to be
// waiting before it opens.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

// What a message box showed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Types the path into the name field of a file dialog, as a person would.
inline void TypeFileName(QFileDialog& dialog, const QString& path)
{
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        dialog.selectFile(path);
}

// While it lives, answers the modals of the application with what the test queued:
// - a dialog gets the first answer queued for dialogs, once it is active, when that
//   answer is for its type; a dialog still open when its answer returns is cancelled.
//   A dialog whose answer is running is not answered again: the answers queued
//   meanwhile are for the dialogs that it opens.
// - a message box gets the next queued button, and what it showed goes to seen.
// A box or a dialog that no answer was queued for fails the test and is closed (a box
// with its escape button), so that the test goes on instead of hanging. At the end
// every queued answer must have been used. One lives at a time.
class ModalAnswers : public QObject {
public:
    ModalAnswers()
    {
        if (alive_++ > 0)
            ADD_FAILURE() << "two ModalAnswers at once would both answer every box";
        qApp->installEventFilter(this);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }
    ~ModalAnswers() override
    {
        ExpectAllAnswered();
        qApp->removeEventFilter(this);
        --alive_;
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // The answer plays the next modal dialog of the type, which is any but a message box.
    template <class Dialog = QDialog> void Answer(std::type_identity_t<std::function<void(Dialog&)>> answer)
    {
        dialogs_.push_back(
            {[](QDialog& dialog) { return qobject_cast<Dialog*>(&dialog) != nullptr; },
             [answer = std::move(answer)](QDialog& dialog) { answer(*qobject_cast<Dialog*>(&dialog)); }});
    }

    template <class Dialog = QDialog> void Cancel()
    {
        Answer<Dialog>([](Dialog& dialog) { dialog.reject(); });
    }

    // Chooses the path in the next file dialog; its title goes to *title when given.
    void AnswerFileDialog(const QString& path, QString* title = nullptr)
    {
        Answer<QFileDialog>([path, title](QFileDialog& dialog) {
            if (title != nullptr)
                *title = dialog.windowTitle();
            TypeFileName(dialog, path);
            static_cast<QDialog&>(dialog).accept(); // QFileDialog's own accept is protected
        });
    }

    // Clicks the button in the next message box; its text goes to *text when given.
    void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr)
    {
        boxes_.push_back({button, text});
    }

    // Fails the test for every answer whose modal never came, and forgets them.
    void ExpectAllAnswered()
    {
        EXPECT_EQ(dialogs_.size(), 0u) << "dialogs expected but never shown";
        EXPECT_EQ(boxes_.size(), 0u) << "message boxes expected but never shown";
        dialogs_.clear();
        boxes_.clear();
    }

    // Every message box shown, in order.
    std::vector<SeenBox> seen;

    // The texts of the boxes shown, joined by '|'.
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
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        if (boxes_.empty()) {
            ADD_FAILURE() << "a message box that the test did not expect: " << box->text().toStdString();
        } else {
            button = boxes_.front().button;
            if (boxes_.front().text != nullptr)
                *boxes_.front().text = box->text();
            boxes_.pop_front();
        }
        // Clicked from the box's own event loop, once it runs.
        QTimer::singleShot(0, box, [box, button] {
            QAbstractButton* clicked =
                button != QMessageBox::NoButton ? box->button(button) : box->escapeButton();
            if (clicked != nullptr) {
                clicked->click();
                return;
            }
            if (button != QMessageBox::NoButton)
                ADD_FAILURE() << "no such button in the message box " << box->text().toStdString();
            box->reject();
        });
        return false;
    }

private:
    // How long a dialog may wait for an answer that never comes.
    static constexpr int kPatienceMs = 2000;

    struct PendingDialog {
        std::function<bool(QDialog&)> matches;
        std::function<void(QDialog&)> answer;
    };
    struct PendingBox {
        QMessageBox::StandardButton button;
        QString* text;
    };

    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog) != nullptr ||
            std::find(running_.begin(), running_.end(), dialog) != running_.end()) {
            waiting_ = nullptr;
            return;
        }
        if (!dialogs_.empty() && dialogs_.front().matches(*dialog)) {
            running_.push_back(dialog);
            // Not from inside this timer's tick: the answer may open modals of its own,
            // whose answers need the timer again.
            QTimer::singleShot(0, this, [this, answer = dialogs_.front().answer, played = QPointer(dialog)] {
                Play(answer, played);
            });
            dialogs_.pop_front();
            return;
        }
        if (dialog != waiting_) {
            waiting_ = dialog;
            waitingSince_.start();
            return;
        }
        if (waitingSince_.elapsed() < kPatienceMs)
            return;
        ADD_FAILURE() << "a dialog that the test did not answer: " << dialog->windowTitle().toStdString();
        waiting_ = nullptr;
        dialog->reject();
    }

    void Play(const std::function<void(QDialog&)>& answer, const QPointer<QDialog>& dialog)
    {
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            answer(*dialog);
            if (dialog && dialog->isVisible())
                dialog->reject();
        }
        running_.erase(std::remove_if(running_.begin(), running_.end(),
                                      [&](const QPointer<QDialog>& running) { return running == dialog; }),
                       running_.end());
    }

    inline static int alive_ = 0;
    QTimer timer_;
    std::deque<PendingDialog> dialogs_;
    std::deque<PendingBox> boxes_;
    std::vector<QPointer<QDialog>> running_;
    QPointer<QDialog> waiting_;
    QElapsedTimer waitingSince_;
};
