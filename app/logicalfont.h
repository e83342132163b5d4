#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

class CSettingsFile;

// The description of the display font, field by field as the settings file keeps it.
// Height: negative for the height of the characters in pixels, positive for the height
// of the character cell, 0 for the platform's default font.
struct CLogicalFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0; // 400 normal, 700 bold, 0 any
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0; // pitch in the low two bits, family in the high four
    QString faceName;                // at most kMaxFaceName characters

    static constexpr int kMaxFaceName = 31;

    bool operator==(const CLogicalFont&) const = default;

    QFont ToQFont() const;
    static CLogicalFont FromQFont(const QFont& font);

    // Reads the "Font" section; with no height stored nothing else is read.
    static CLogicalFont Read(const CSettingsFile& settings);
    // Writes the keys whose values differ from the stored description.
    void WriteChanges(CSettingsFile& settings, const CLogicalFont& stored) const;
};
