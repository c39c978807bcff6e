// Checks on how the text area cuts a text for its display, for the tests and the fuzz target.
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

#include "display_cutter.h"

namespace lumivane::testing {

struct ShownPiece {
    Shown shown;
    QString units;
    friend bool operator==(const ShownPiece&, const ShownPiece&) = default;
};

// The display pieces of `text`, handed to the cutter in parts that end at `cuts` (ascending),
// with neighbouring runs shown as they are joined: where those end depends on the parts.
inline std::vector<ShownPiece> CutForDisplay(QStringView text, const std::vector<qsizetype>& cuts) {
    std::vector<ShownPiece> pieces;
    const DisplayCutter::Take keep = [&pieces](const DisplayPiece& piece) {
        if (piece.shown == Shown::AsIs && !pieces.empty() && pieces.back().shown == Shown::AsIs) {
            pieces.back().units += piece.units;
        } else {
            pieces.push_back({piece.shown, piece.units.toString()});
        }
    };
    DisplayCutter cutter;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        cutter.Add(text.sliced(from, cut - from), keep);
        from = cut;
    }
    cutter.Add(text.sliced(from), keep);
    cutter.Finish(keep);
    return pieces;
}

// What is wrong with `pieces` as the display of `text`; empty when nothing is. They must stand
// for exactly the text; a run shown as it is must hold nothing the editor takes for its own; a
// stand-in must stand for one such unit; a line break must stand for one of the text's or, on a
// line at least kLongLine long, for a space or nothing; no line may outgrow twice that.
inline QString DisplayFault(QStringView text, const std::vector<ShownPiece>& pieces) {
    QString readBack;
    qsizetype line = 0;
    for (const ShownPiece& piece : pieces) {
        readBack += piece.units;
        switch (piece.shown) {
            case Shown::AsIs:
                for (const QChar unit : piece.units) {
                    if (unit == u'\r' || unit == u'\n' || unit == QChar(0x2029) ||
                        unit == QChar(0xFDD0) || unit == QChar(0xFDD1)) {
                        return QStringLiteral("a run holds U+%1").arg(unit.unicode(), 4, 16);
                    }
                }
                line += piece.units.size();
                break;
            case Shown::StandIn:
                if (piece.units != QChar(0xFDD0) && piece.units != QChar(0xFDD1)) {
                    return QStringLiteral("a stand-in for \"%1\"").arg(piece.units);
                }
                ++line;
                break;
            case Shown::LineBreak: {
                const bool ofTheText = piece.units == u"\r\n" || piece.units == u"\r" ||
                                       piece.units == u"\n" || piece.units == u"\u2029";
                const bool forLength = piece.units == u" " || piece.units.isEmpty();
                if (!ofTheText && !(forLength && line >= kLongLine)) {
                    return QStringLiteral("a line break for \"%1\" after %2 units")
                        .arg(piece.units)
                        .arg(line);
                }
                line = 0;
                break;
            }
        }
        if (line > 2 * kLongLine + 1) {
            return QStringLiteral("a line of %1 units").arg(line);
        }
    }
    if (readBack != text) {
        return QStringLiteral("reads back as %1 units, not %2")
            .arg(readBack.size())
            .arg(text.size());
    }
    return {};
}

}  // namespace lumivane::testing
