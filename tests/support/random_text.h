// One seeded source of random texts for the tests that throw odd input at the text area and the
// window, with one list of the units that text handling trips over.
#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

#include "display_cutter.h"

namespace lumivane::testing {

// Line breaks of every kind, lone surrogate halves, NUL and other controls, the markup's own
// characters, the editor's own marks, glyphs once used as stand-ins, a byte order mark and
// noncharacters.
inline constexpr std::array<char16_t, 27> kOddUnits = {
    0x0000, 0x0001, u'\t',  u'\n',  u'\r',  0x001B, 0x001F, 0x007F, u'<',
    u'>',   u'&',   u'#',   0x00A0, 0x00B6, 0x00E9, 0xD800, 0xDBFF, 0xDC00,
    0xDFFF, 0x2028, 0x2029, 0x240D, 0xFDD0, 0xFDD1, 0xFEFF, 0xFFFD, 0xFFFF};

// `piece` `times` over.
inline QString Repeated(std::u16string_view piece, int times) {
    return QString::fromUtf16(piece.data(), static_cast<qsizetype>(piece.size())).repeated(times);
}

// Random numbers and texts from a seed, so that a test that fails replays.
class RandomText {
public:
    explicit RandomText(std::uint32_t seed) : engine_(seed) {}

    int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(engine_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    template <typename T, std::size_t N>
    T OneOf(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(Pick(0, static_cast<int>(N) - 1))];
    }

    // Up to `longest` units: printable ASCII with odd units (`oddPercent` of the draws), CR LF
    // and surrogate pairs among it; a text either has spaces or none, so that a long line is
    // broken for the display at its spaces or anywhere. With `longLines`, one text in seven or
    // so is a line long enough to be broken, in which odd units are rare and CR LF is none, so
    // that it does grow long.
    QString Text(int longest, bool longLines = false, int oddPercent = 12) {
        const bool longLine = longLines && Chance(0.15);
        const int length = longLine ? Pick(kLongLine, 3 * kLongLine) : Pick(0, longest);
        const bool spaces = Chance(0.5);
        const int printable = 82 - oddPercent;
        QString text;
        while (text.size() < length) {
            const int what = Pick(0, 99);
            if (what < printable) {
                text += QChar(static_cast<char16_t>(Pick(u'!', u'~')));
            } else if (what < printable + 10) {
                text += spaces ? QChar(u' ') : QChar(u'-');
            } else if (what < 92 || longLine) {
                if (!longLine || Chance(0.01)) {
                    text += QChar(OneOf(kOddUnits));
                }
            } else if (what < 96) {
                text += QStringLiteral("\r\n");
            } else {
                text += QString::fromUtf16(u"\U0001F308");
            }
        }
        return text;
    }

    std::mt19937& Engine() { return engine_; }

private:
    std::mt19937 engine_;
};

}  // namespace lumivane::testing
