/*
 * Builds the guide arrows' strokes as children of the client widget from the layout's table, hides
 * them along with the number labels it is handed, and later switches the visibility of both
 * together.
 */
#include "guide_arrows.h"

#include <QString>

#include <cstddef>
#include <span>

#include "conversions.h"
#include "layout.h"
#include "line_shape.h"

namespace lumivane {

GuideArrows::GuideArrows(QWidget* client, const std::array<QLabel*, 6>& numbers)
    : numbers_(numbers) {
    constexpr std::size_t kLinesPerArrow = 3;
    const std::span<const ArrowLine> places = ArrowLines();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto* line = new LineShape(TwipsToPixels(places[i].from), TwipsToPixels(places[i].to),
                                   client);  // owned by `client`
        line->setObjectName(QString::fromUtf8(places[i].name));
        // Three strokes in a row share one arrow's number: i from 0 to 2 gives 1, and i = 17 gives
        // 17 / 3 + 1 = 6.
        line->setAccessibleName(QStringLiteral("Guide arrow %1").arg(i / kLinesPerArrow + 1));
        line->hide();
        lines_[i] = line;
    }
    for (QLabel* number : numbers_) {
        number->hide();
    }
}

void GuideArrows::SetShown(bool shown) {
    for (LineShape* line : lines_) {
        line->setVisible(shown);
    }
    for (QLabel* number : numbers_) {
        number->setVisible(shown);
    }
}

}  // namespace lumivane
