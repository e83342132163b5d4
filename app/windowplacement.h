#pragma once

#include <QRect>
#include <optional>

class CSettingsFile;
class QWidget;

// Where the main window was and whether it was maximized, kept between runs in the
// settings file's section "Main Window".
struct CWindowPlacement {
    QRect normal; // the window without its frame, as it is when neither maximized nor minimized
    bool maximized = false;

    bool operator==(const CWindowPlacement&) const = default;

    // None when the section holds no usable size.
    static std::optional<CWindowPlacement> Read(const CSettingsFile& settings);
    void Write(CSettingsFile& settings) const;

    static CWindowPlacement Of(const QWidget& window);
    // Before the window is shown: its size, and its place while that is on a screen
    // (one that has gone since keeps only the size), both within the screen's room (a
    // screen smaller or scaled up since shrinks it). Showing it maximized is the caller's.
    void ApplyTo(QWidget& window) const;
};
