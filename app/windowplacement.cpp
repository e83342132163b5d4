/*
 * Carries the main window's normal rectangle and maximized flag between a live window and the
 * settings file. Of and Write take them from the window to the file; Read and ApplyTo bring them
 * back, with the size check in between.
 */
#include "app/windowplacement.h"

#include <QGuiApplication>
#include <QWidget>

#include "app/settingsfile.h"
#include "dialogs/screenfit.h"

namespace {

const QString kSection = QStringLiteral("Main Window");

} // namespace

std::optional<CWindowPlacement> CWindowPlacement::Read(const CSettingsFile& settings)
{
    const QRect normal(settings.GetInt(kSection, QStringLiteral("Left"), 0),
                       settings.GetInt(kSection, QStringLiteral("Top"), 0),
                       settings.GetInt(kSection, QStringLiteral("Width"), 0),
                       settings.GetInt(kSection, QStringLiteral("Height"), 0));
    // The fallback of 0 for each key sends a section without sizes out here. Left and Top may be
    // negative, as on a screen to the left of the primary one.
    if (normal.width() <= 0 || normal.height() <= 0)
        return std::nullopt;
    return CWindowPlacement{normal, settings.GetInt(kSection, QStringLiteral("Maximized"), 0) != 0};
}

void CWindowPlacement::Write(CSettingsFile& settings) const
{
    settings.WriteInt(kSection, QStringLiteral("Left"), normal.left());
    settings.WriteInt(kSection, QStringLiteral("Top"), normal.top());
    settings.WriteInt(kSection, QStringLiteral("Width"), normal.width());
    settings.WriteInt(kSection, QStringLiteral("Height"), normal.height());
    settings.WriteInt(kSection, QStringLiteral("Maximized"), maximized ? 1 : 0);
}

CWindowPlacement CWindowPlacement::Of(const QWidget& window)
{
    return CWindowPlacement{window.normalGeometry(), window.isMaximized()};
}

void CWindowPlacement::ApplyTo(QWidget& window) const
{
    // The centre decides: 800 wide at left 1900 has its centre near 2299, off a lone screen 1920
    // wide, so only the size is kept.
    if (QGuiApplication::screenAt(normal.center()) != nullptr) {
        window.setGeometry(WithinScreen(window, normal));
        return;
    }
    window.resize(WithinScreen(window, QRect(QPoint(), normal.size())).size());
}
