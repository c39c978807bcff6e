// How the text area shows a text, with no widget: where its lines break on screen and which units
// stand in for others. The editor underneath takes CR, LF and a few more units for line breaks
// and frame marks of its own, and it lays a line out whole, which would take seconds for the one
// line of markup that a long text becomes. So the display is a sequence of pieces, each standing
// for units of the text; reading the display back gives each piece's units, in order.
#pragma once

#include <QChar>
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace lumivane {

enum class Shown : std::uint8_t {
    AsIs,       // the units themselves
    StandIn,    // one unit the editor would take for a mark of its own, shown as kStandInGlyph
    LineBreak,  // a line break on screen
};

struct DisplayPiece {
    Shown shown;
    // The units of the text that the piece stands for. A line break stands for a line break of
    // the text (CR LF, a lone CR or LF, or U+2029); on a line too long to lay out at once, for a
    // space or for nothing. Valid only while the piece is being handed over.
    QStringView units;
};

// A line break of the text as CR LF: what a line break made on screen with Enter stands for,
// so it needs no mark.
inline constexpr QStringView kEnteredLineBreak = u"\r\n";

// A display line at least this long is broken at its next space; one twice as long, anywhere
// but inside a surrogate pair.
inline constexpr qsizetype kLongLine = 16'384;

// The most units the display of a text of `units` units takes: a piece takes no more units than
// it stands for, but for a line break that stands for nothing, which needs a line of 2 ×
// kLongLine units in front of it.
constexpr qsizetype DisplayUnitsAtMost(qsizetype units) {
    return units + units / (2 * kLongLine) + 1;
}

// What a unit that the editor would take for a mark of its own (U+FDD0 and U+FDD1) shows as:
// U+FFFD, which the fonts of a plain desktop draw.
inline constexpr QChar kStandInGlyph = QChar::ReplacementCharacter;

// Cuts a text into display pieces. The text may arrive in parts, as the fade engine writes it:
// the pieces come out the same however it is cut, but for where runs of units shown as they are
// end. A CR at the end of a part waits for the next part, or for Finish, to learn whether an LF
// follows it.
class DisplayCutter {
public:
    using Take = std::function<void(const DisplayPiece&)>;

    // `column`: how many units the display line already holds where the text goes in.
    explicit DisplayCutter(qsizetype column = 0) : column_(column) {}

    // Hands `take` the display pieces of `part`, the text's next part.
    void Add(QStringView part, const Take& take);
    // Hands over what still waits, once the text is complete.
    void Finish(const Take& take);

private:
    void BreakLine(QStringView units, const Take& take);

    qsizetype column_;
    bool crWaiting_ = false;
    char16_t lastUnit_ = 0;  // of the text so far, so that no break falls inside a pair
};

}  // namespace lumivane
