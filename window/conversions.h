// The window's conversions: layout units to pixels, engine colours to the toolkit's colours, and
// the toolkit's text to the engine's.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

#include <lumivane/color.h>

namespace lumivane {

// The layout is in twips: 15 make one device-independent pixel (96 dots per inch).
constexpr int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}

inline QRect TwipsToPixels(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

inline QPoint TwipsToPixels(QPoint twips) {
    return {TwipsToPixels(twips.x()), TwipsToPixels(twips.y())};
}

// A colour value packs 0x00BBGGRR; bits above the 24 colour bits (a random colour can set
// bit 24) do not show.
inline QColor ToQColor(ColorValue value) {
    const auto bits = static_cast<unsigned>(value);
    return QColor::fromRgb(static_cast<int>(bits & 0xFFU), static_cast<int>((bits >> 8U) & 0xFFU),
                           static_cast<int>((bits >> 16U) & 0xFFU));
}

inline ColorValue ToColorValue(const QColor& color) {
    const QColor rgb = color.toRgb();
    return PackColor(rgb.blue(), rgb.green(), rgb.red());
}

// QString holds UTF-16 units just as the engine's texts do, so these only relabel the units.
inline std::u16string_view ToEngineText(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QStringView ToQStringView(std::u16string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

inline QString ToQString(std::u16string_view text) {
    return ToQStringView(text).toString();
}

}  // namespace lumivane
