#include "dialogs/screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

// What the frame adds around the window: known once the window manager has framed it;
// before, a title bar and borders as the style draws them.
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, title + border, border, border);
}

// Within [low, high - length], or at low when the length does not fit.
int Within(int at, int length, int low, int high)
{
    return std::max(low, std::min(at, high - length));
}

// Fits its window as it is first shown, unless the window has been given a size, then
// goes: a window shown again keeps the size its user gave it.
class CShowFitter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->testAttribute(Qt::WA_Resized))
            FitToScreen(*window);
        deleteLater();
        window->removeEventFilter(this);
        return false;
    }
};

// The room on the screen, or on the window's when none is given.
QRect RoomOn(const QScreen* screen, const QWidget& window)
{
    if (screen == nullptr)
        screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QRect(window.pos(), window.size());
    return screen->availableGeometry().marginsRemoved(FrameMargins(window));
}

} // namespace

QRect ScreenRoom(const QWidget& window)
{
    return RoomOn(nullptr, window);
}

QRect WithinScreen(const QWidget& window, const QRect& geometry)
{
    const QRect room = RoomOn(QGuiApplication::screenAt(geometry.center()), window);
    const QSize size = geometry.size().boundedTo(room.size()).expandedTo(window.minimumSize());
    return QRect(QPoint(Within(geometry.x(), size.width(), room.left(), room.right() + 1),
                        Within(geometry.y(), size.height(), room.top(), room.bottom() + 1)),
                 size);
}

void FitToScreen(QWidget& window)
{
    if (QLayout* layout = window.layout())
        layout->activate();
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    window.resize(window.sizeHint().boundedTo(ScreenRoom(window).size()).expandedTo(least));
}

void FitToScreenWhenShown(QWidget& window)
{
    window.installEventFilter(new CShowFitter(&window));
}
