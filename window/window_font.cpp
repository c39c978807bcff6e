#include "window_font.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <array>
#include <vector>

#include "conversions.h"
#include "layout.h"

namespace lumivane {
namespace {

// The window's boxes were drawn for a font of about 8 points; above 9 its texts would look
// crowded in them even where they fit. Below 6 nothing is read comfortably, so the search ends
// there whatever fits.
constexpr qreal kLargestPoints = 9.0;
constexpr qreal kSmallestPoints = 6.0;
// A quarter point is finer than one pixel at every scale up to 2 (0.75 points at 96 dots per
// inch), so that no pixel size is passed over.
constexpr qreal kPointStep = 0.25;

constexpr std::array kButtons = {
    ControlId::cmdStartCol, ControlId::cmdEndCol, ControlId::cmdGenerate, ControlId::cmdSample,
    ControlId::cmdCopy,     ControlId::cmdPaste,  ControlId::cmdClear,    ControlId::cmdExit};
constexpr std::array kLabels = {ControlId::Label1, ControlId::lab1, ControlId::lab2,
                                ControlId::lab3,   ControlId::lab4, ControlId::lab5,
                                ControlId::lab6};

QSize SizeOf(ControlId id) {
    return PixelGeometry(id).size();
}

bool Holds(const QRect& room, const QSize& text) {
    return text.width() <= room.width() && text.height() <= room.height();
}

// A caption as it is shown: an ampersand marks the access key and is not drawn itself, and two
// stand for one.
QString ShownText(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        shown += caption[i];
    }
    return shown;
}

// Whether the access keys' underlines must stand inside the room too. They must where some
// size holds them. Where none does, they are cut whatever the size and are left out: a font with
// Segoe UI's tall ascent (accents' room) sets its line so low in the room that Windows' styles
// leave inside a 17-pixel button (9 pixels) that its underline falls below at every size, and it
// would only make every text of the window small.
enum class Underlines { Inside, LeftOut };

// Where the strokes of a caption fall, its access key's underline among them unless left out,
// when its line stands in `inside` as `alignment` puts it. A button draws its caption, and a
// list its entries, clipped to the room inside, and some styles leave less room than a line's
// height, accents' and descenders' room included, without cutting a stroke of the text: what
// must fit is the ink.
QRect TextInk(const QFontMetrics& metrics, const QString& caption, const QRect& inside,
              Qt::Alignment alignment = Qt::AlignCenter,
              Underlines underlines = Underlines::Inside) {
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, alignment,
                                           metrics.size(Qt::TextShowMnemonic, caption), inside);
    const QPoint baseline(line.left(), line.top() + metrics.ascent());
    QRect ink = metrics.tightBoundingRect(ShownText(caption)).translated(baseline);
    if (underlines == Underlines::Inside && caption.contains(u'&')) {
        ink |= QRect(baseline.x(), baseline.y() + metrics.underlinePos(), 1,
                     std::max(1, metrics.lineWidth()));
    }
    return ink;
}

// Controls of the window's kinds and sizes, never shown, that the style measures as it does the
// window's own: the style decides the room inside a frame or a bevel, and how tall a list's
// entry is.
class Measure {
public:
    Measure(QString (*description)(FadeMethod), const QStringList& exitCaptions) {
        for (const FadeMethod method : kFadeMethods) {
            list_.addItem(ToQString(MethodName(method)));
            descriptions_ << description(method);
        }
        descriptions_ << Caption(ControlId::labDesc);
        list_.resize(SizeOf(ControlId::listMethod));
        frame_.setTitle(Caption(ControlId::frameDes));
        frame_.resize(SizeOf(ControlId::frameDes));
        for (const ControlId id : kButtons) {
            buttons_.push_back({Caption(id), SizeOf(id)});
        }
        for (const QString& caption : exitCaptions) {
            buttons_.push_back({caption, SizeOf(ControlId::cmdExit)});
        }
    }

    bool Fits(const QFont& font, Underlines underlines) {
        list_.setFont(font);
        button_.setFont(font);
        frame_.setFont(font);
        return ListFits() && ButtonsFit(underlines) && LabelsFit(font) && TitleFits();
    }

private:
    struct ButtonText {
        QString caption;
        QSize size;
    };

    // The entries share the viewport in equal rows, each with its text at the foot of its row
    // (ShareListRows), where every stroke of it must stand.
    bool ListFits() {
        ShareListRows(list_);
        const QFontMetrics metrics = list_.fontMetrics();
        const int margin = ListTextMargin(list_);
        for (int row = 0; row < list_.count(); ++row) {
            const QListWidgetItem* entry = list_.item(row);
            // A pixel clear of the frame above, so that the first entry does not touch it.
            const QRect place = QRect(QPoint(), entry->sizeHint()).adjusted(0, 1, 0, 0);
            const QRect inside = place.adjusted(margin, 0, -margin, 0);
            if (metrics.horizontalAdvance(entry->text()) > inside.width() ||
                !place.contains(TextInk(metrics, entry->text(), inside,
                                        Qt::Alignment(entry->textAlignment())))) {
                return false;
            }
        }
        return true;
    }

    bool ButtonsFit(Underlines underlines) {
        for (const ButtonText& text : buttons_) {
            button_.resize(text.size);
            QStyleOptionButton option;
            option.initFrom(&button_);
            option.text = text.caption;
            const QRect inside =
                button_.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button_);
            const QFontMetrics metrics = button_.fontMetrics();
            if (metrics.horizontalAdvance(ShownText(text.caption)) > inside.width() ||
                !inside.contains(
                    TextInk(metrics, text.caption, inside, Qt::AlignCenter, underlines))) {
                return false;
            }
        }
        return true;
    }

    // A label has no frame: its text has the whole box, and the description wraps inside it.
    bool LabelsFit(const QFont& font) const {
        const QFontMetrics metrics(font, &list_);
        const auto captionFits = [&metrics](ControlId id) {
            return Holds(QRect(QPoint(), SizeOf(id)),
                         metrics.size(Qt::TextShowMnemonic, Caption(id)));
        };
        const QRect box(QPoint(), SizeOf(ControlId::labDesc));
        const auto descriptionFits = [&metrics, &box](const QString& text) {
            return box.contains(
                metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text));
        };
        return std::ranges::all_of(kLabels, captionFits) &&
               std::ranges::all_of(descriptions_, descriptionFits);
    }

    // The title's strokes stand in the frame's strip above the description.
    bool TitleFits() const {
        QStyleOptionGroupBox option;
        option.initFrom(&frame_);
        option.text = frame_.title();
        option.textAlignment = frame_.alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = frame_.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, &frame_);
        const QRect strip(0, 0, frame_.width(), PixelGeometry(ControlId::labDesc).top());
        // Drawn from the top left of its place, over the transparent description below.
        return strip.contains(
            TextInk(frame_.fontMetrics(), frame_.title(), title, Qt::AlignLeft | Qt::AlignTop));
    }

    QListWidget list_;
    QPushButton button_;
    QGroupBox frame_;
    std::vector<ButtonText> buttons_;
    QStringList descriptions_;
};

}  // namespace

int ListTextMargin(const QListWidget& list) {
    // As Qt's styles draw an entry's text.
    return list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}

void ShareListRows(QListWidget& list) {
    const QSize room = list.maximumViewportSize();
    const int rows = std::max(1, list.count());
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* entry = list.item(row);
        entry->setSizeHint(QSize(room.width(), room.height() / rows));
        entry->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
}

QFont WindowFont(const QFont& desktop, QString (*description)(FadeMethod),
                 const QStringList& exitCaptions) {
    Measure measure(description, exitCaptions);
    QFont font = desktop;
    const auto steps = static_cast<int>((kLargestPoints - kSmallestPoints) / kPointStep);
    for (const Underlines underlines : {Underlines::Inside, Underlines::LeftOut}) {
        for (int step = 0; step < steps; ++step) {
            font.setPointSizeF(kLargestPoints - step * kPointStep);
            if (measure.Fits(font, underlines)) {
                return font;
            }
        }
    }
    font.setPointSizeF(kSmallestPoints);
    return font;
}

}  // namespace lumivane
