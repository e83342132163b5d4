/*
 * Converts the display font between a QFont and a flat record of numbers, and moves that record to
 * and from one section of the settings. ToQFont and FromQFont are the two directions of the
 * conversion, with the height in pixels as their common measure. A height of 0 marks that no font
 * was chosen: ToQFont then gives the platform's font, and Read and WriteChanges leave the other
 * keys alone.
 */
#include "app/logicalfont.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/settingsfile.h"

namespace {

const QString kFont = QStringLiteral("Font");

// Pitch and family bits of the record.
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;
constexpr std::uint8_t kFamilyRoman = 0x10;
constexpr std::uint8_t kFamilySwiss = 0x20;
constexpr std::uint8_t kFamilyModern = 0x30;
constexpr std::uint8_t kFamilyScript = 0x40;
constexpr std::uint8_t kFamilyDecorative = 0x50;

QFont::StyleHint StyleHint(std::uint8_t pitchAndFamily)
{
    // The high four bits are one number, not separate flags, so they are compared as a whole: 0x22
    // gives 0x20, the sans serif hint.
    switch (pitchAndFamily & 0xF0) {
    case kFamilyRoman:
        return QFont::Serif;
    case kFamilySwiss:
        return QFont::SansSerif;
    case kFamilyModern:
        return QFont::Monospace;
    case kFamilyScript:
        return QFont::Cursive;
    case kFamilyDecorative:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

std::uint8_t Family(const QFont& font, bool fixedPitch)
{
    switch (font.styleHint()) {
    case QFont::Serif:
        return kFamilyRoman;
    case QFont::SansSerif:
        return kFamilySwiss;
    case QFont::Monospace:
    case QFont::TypeWriter:
        return kFamilyModern;
    case QFont::Cursive:
        return kFamilyScript;
    case QFont::Decorative:
        return kFamilyDecorative;
    default:
        // Without a usable hint the pitch decides, so that a fixed-pitch font comes back from the
        // record with the monospace hint.
        return fixedPitch ? kFamilyModern : 0;
    }
}

double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

std::uint8_t Byte(int value)
{
    // Keeps the low eight bits: a stored 256 becomes 0, and -1 becomes 255.
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

QFont CLogicalFont::ToQFont() const
{
    QFont font = QGuiApplication::font();
    if (height == 0)
        return font; // no font chosen: the platform's default
    if (!faceName.isEmpty())
        font.setFamily(faceName);
    // Negative: the height of the characters. Positive: of the whole cell, which
    // is taken as the same; no stored description of this program has one.
    font.setPixelSize(std::max(1, std::min(std::abs(height), 0xFFFF)));
    // A weight of 0 keeps that of the platform's font; others are held to the range Qt accepts.
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeOut != 0);
    font.setStyleHint(StyleHint(pitchAndFamily));
    if ((pitchAndFamily & 3) == kFixedPitch)
        font.setFixedPitch(true);
    return font;
}

CLogicalFont CLogicalFont::FromQFont(const QFont& font)
{
    CLogicalFont description;
    // A font given in points has no pixel size and is converted at 72 points to the inch: 12
    // points at 96 dots per inch give 16 pixels, kept as -16.
    description.height = font.pixelSize() > 0
                             ? -font.pixelSize()
                             : -static_cast<int>(std::lround(font.pointSizeF() * ScreenDpi() / 72));
    description.weight = font.weight();
    description.italic = font.italic() ? 1 : 0;
    description.underline = font.underline() ? 1 : 0;
    description.strikeOut = font.strikeOut() ? 1 : 0;
    // QFontInfo describes the font that is really used after matching, not the one asked for.
    const bool fixedPitch = QFontInfo(font).fixedPitch();
    description.pitchAndFamily = (fixedPitch ? kFixedPitch : kVariablePitch) | Family(font, fixedPitch);
    description.faceName = font.family().left(kMaxFaceName);
    return description;
}

CLogicalFont CLogicalFont::Read(const CSettingsFile& settings)
{
    CLogicalFont description;
    description.height = settings.GetInt(kFont, "Height", 0);
    if (description.height == 0)
        return description;
    description.weight = settings.GetInt(kFont, "Weight", 0);
    description.italic = Byte(settings.GetInt(kFont, "Italic", 0));
    description.underline = Byte(settings.GetInt(kFont, "Underline", 0));
    description.pitchAndFamily = Byte(settings.GetInt(kFont, "PitchAndFamily", 0));
    description.faceName = settings.GetString(kFont, "FaceName", "Arial").left(kMaxFaceName);
    return description;
}

void CLogicalFont::WriteChanges(CSettingsFile& settings, const CLogicalFont& stored) const
{
    if (height != stored.height)
        settings.WriteInt(kFont, "Height", height);
    // The height has been written by now, so a return to the default font is stored as 0. The
    // other keys keep their old values, which Read does not look at.
    if (height == 0)
        return;
    if (weight != stored.weight)
        settings.WriteInt(kFont, "Weight", weight);
    if (italic != stored.italic)
        settings.WriteInt(kFont, "Italic", italic);
    if (underline != stored.underline)
        settings.WriteInt(kFont, "Underline", underline);
    if (pitchAndFamily != stored.pitchAndFamily)
        settings.WriteInt(kFont, "PitchAndFamily", pitchAndFamily);
    if (faceName != stored.faceName)
        settings.WriteString(kFont, "FaceName", faceName);
}
