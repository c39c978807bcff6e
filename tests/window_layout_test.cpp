// The window as it opens: where each control stands with its caption and hint, the initial
// state, the menus, a resize that moves nothing, the hover hints, every text whole in its
// control in the desktop's font, contrast under any colour scheme, and the banner drawn for the
// screen's pixels.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "contrast.h"
#include "conversions.h"
#include "line_shape.h"
#include "swatch.h"
#include "text_area.h"
#include "window_fixture.h"

using lumivane::ColorValue;
using lumivane::Swatch;
using lumivane::TextArea;

namespace {

// A desktop's colour scheme as a platform theme hands it to Qt. The dark one is what Debian's
// GTK 3 platform theme gives under Adwaita:dark; the light one Qt's own default.
QPalette SchemePalette(QRgb window, QRgb base, QRgb text, QRgb button) {
    // QColor::fromRgb ignores the alpha byte and gives an opaque colour, so a caller may pass a
    // plain 0x323232. The bevel shades are derived from the button colour: for grey 50,
    // lighter(150) gives 75 and darker(150) about 33. For a black button they all stay black,
    // since scaling zero changes nothing.
    const QColor buttonColor = QColor::fromRgb(button);
    QPalette palette(QColor::fromRgb(text), buttonColor, buttonColor.lighter(150),
                     buttonColor.darker(150), buttonColor.darker(130), QColor::fromRgb(text),
                     Qt::white, QColor::fromRgb(base), QColor::fromRgb(window));
    // The nine-colour constructor has no parameter for the button text, so it is set here to the
    // same colour as the other text.
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(text));
    return palette;
}

// How a text in `area` of `shot` reads: its most common colour, the background, against the
// pixel that differs most from it, the core of the text's strokes.
double TextContrast(const QImage& shot, const QRect& area) {
    // The area must be non-empty and lie inside the shot: max_element on an empty map would return
    // end(), which must not be dereferenced. textsReadUnderAnyColorScheme checks both before it
    // calls.
    std::map<QRgb, int> counts;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= and
    // not <.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[shot.pixel(x, y)];
        }
    }
    const auto background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                                return a.second < b.second;
                            })->first;
    // The strongest pixel counts, not an average, because antialiased edges blend text and
    // background and would pull the figure down. An area of one colour compares the background
    // with itself and stays at 1.0, so text that was not drawn at all fails the 4.5 limit.
    double most = 1.0;
    for (const auto& [color, count] : counts) {
        most = std::max(most, lumivane::ContrastRatio(QColor(background), QColor(color)));
    }
    return most;
}

// Where a label draws its text, in `window`'s pixels.
QRect TextRect(const QLabel* label, const QWidget* window) {
    // The flags repeat how the label lays its text out: the mnemonic flag keeps an access key's
    // ampersand out of the width, and wrapping breaks lines at the width of the contents.
    const int flags = static_cast<int>(label->alignment()) | Qt::TextShowMnemonic |
                      (label->wordWrap() ? Qt::TextWordWrap : 0);
    // boundingRect does not cut the text to the rectangle it is given. Text that needs more room
    // yields a larger result, which is what lets everyTextFitsItsControl notice an overflow.
    const QRect text =
        label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    return text.translated(label->mapTo(window, QPoint(0, 0)));
}

// Where a frame draws its title.
QRect TitleRect(const QGroupBox* frame, const QWidget* window) {
    QStyleOptionGroupBox option;
    // initFrom copies what any widget has, such as its rectangle, state and font metrics. The
    // title, its alignment and the parts shown belong to the group box and must be filled in by
    // hand, since the style places the title by them.
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, frame);
    return title.translated(frame->mapTo(window, QPoint(0, 0)));
}

// The inside of a button, where its caption stands, without its bevel.
QRect CaptionRect(const QPushButton* button, const QWidget* window) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect inside =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The style answers in the button's own coordinates; mapTo moves the result into the window's,
    // the system all three of these helpers return.
    return inside.translated(button->mapTo(window, QPoint(0, 0)));
}

}  // namespace

// Checks geometry, texts and colours on a real window. Qt Test calls init and cleanup around each
// test function and, where there is a table, around each of its rows, so a row starts with a new
// window. State of the whole application, such as the palette or a visible tooltip, outlives that
// window, and the tests that touch it have to reset it themselves.
class WindowLayoutTest : public QObject, public lumivane::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // Qt Test pairs a test with its table by name: the slot with the suffix _data runs first, and
    // the test then runs once for each row. Renaming one without the other breaks the pair.
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void startsInItsInitialState();
    void menusHoldTheirItems();
    void resizingMovesNothing();
    void hintsShowOnlyOverControlsWithOne_data();
    void hintsShowOnlyOverControlsWithOne();
    void everyTextFitsItsControl_data();
    void everyTextFitsItsControl();
    void textsReadUnderAnyColorScheme_data();
    void textsReadUnderAnyColorScheme();
    void bannerIsDrawnForTheScreensPixels();
};

// Places in pixels: the layout's twips divided by 15.
void WindowLayoutTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");

    // The control's name doubles as the row's tag, so a failure names the control, and a single
    // row can be run by it. Empty strings here also match a hint or caption that was never set,
    // because QString compares null and empty as equal.
    const auto row = [](const char* name, QRect place, const char* caption, const char* hint) {
        QTest::newRow(name) << QString::fromLatin1(name) << place << QString::fromLatin1(caption)
                            << QString::fromLatin1(hint);
    };
    row("Picture1", {72, 0, 454, 67}, "", "Lumivane: colour fades for your web pages");
    row("txtBox", {8, 72, 577, 153}, "Enter Text Here", "");
    row("txtStart", {96, 240, 33, 19}, "", "");
    row("txtEnd", {456, 240, 33, 19}, "", "");
    row("sam1", {136, 240, 33, 19}, "", "");
    row("sam8", {416, 240, 33, 19}, "", "");
    row("cmdStartCol", {16, 240, 73, 17}, "&Start Color", "Select The Start Color");
    row("cmdEndCol", {496, 240, 73, 17}, "&End Color", "Select the End Color");
    row("cmdGenerate", {480, 264, 105, 25}, "&Generate!", "");
    row("cmdSample", {248, 264, 113, 25}, "S&ample Fade",
        "Choose a fading method, then click here to see a sample.");
    row("Label1", {8, 288, 89, 17}, "Choose &Method:", "");
    // A list is none of the kinds whose caption the test compares, so its empty caption here
    // checks nothing; its entries are checked in startsInItsInitialState.
    row("listMethod", {0, 304, 121, 43}, "", "What do you want to do to your text?");
    row("frameDes", {144, 296, 313, 89}, "Description", "");
    // geometry() is relative to the parent, and this label stands inside frameDes: 8,16 here is
    // 144 + 8 = 152 and 296 + 16 = 312 on the form.
    row("labDesc", {8, 16, 297, 65}, "Method Description Will Appear Here",
        "This is the description of the currently selected fade method.");
    row("cmdCopy", {480, 296, 49, 25}, "&Copy", "Copys Text to the Clipboard");
    row("cmdPaste", {536, 296, 49, 25}, "&Paste",
        "Pastes Text from the Clipboard to the Text Area");
    row("cmdClear", {480, 328, 105, 25}, "Clear &Text", "This Will Clear The Text Area");
    row("cmdExit", {480, 360, 105, 25}, "E&xit", "Exits The Program");
    row("lab6", {440, 264, 25, 17}, "6", "");
}

void WindowLayoutTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, hint);

    auto* control = window_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), place);
    QCOMPARE(control->toolTip(), hint);
    // What counts as the caption depends on the kind of control. text() and title() keep the
    // access key's ampersand, so the table spells it out, as in "&Start Color". A control of
    // another kind passes with its caption not compared.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        QCOMPARE(frame->title(), caption);
    } else if (auto* text = qobject_cast<TextArea*>(control)) {
        QCOMPARE(text->Text(), caption);
    }
}

void WindowLayoutTest::startsInItsInitialState() {
    QCOMPARE(window_->objectName(), QStringLiteral("fadeForm1"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Lumivane"));
    QCOMPARE(window_->centralWidget()->size(), QSize(593, 390));
    // Measured at the central widget's corner, so the menu bar lies above this point and is not
    // part of the size checked before it.
    QCOMPARE(window_->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(48, 129));
    QVERIFY(!window_->isMaximized() && !window_->isMinimized());
    QCOMPARE(lumivane::ToColorValue(window_->palette().color(QPalette::Window)), 0x00C0C0C0);
    // A ColorValue keeps red in the lowest byte and blue in the third: 0x00FF0000 is the blue
    // #0000FF and 0x0000FFFF the yellow #FFFF00, the same colours the keyboard test reads as the
    // swatches' descriptions.
    QCOMPARE(driver_->Control<Swatch>("txtStart")->Color(), ColorValue{0x00FF0000});
    QCOMPARE(driver_->Control<Swatch>("txtEnd")->Color(), ColorValue{0x0000FFFF});
    QCOMPARE(lumivane::ToColorValue(
                 driver_->Control<QPushButton>("cmdGenerate")->palette().color(QPalette::Button)),
             ColorValue{0x0000FFFF});

    auto* list = driver_->Control<QListWidget>("listMethod");
    QCOMPARE(list->count(), 3);
    const QStringList names = {"Original Fade", "New Fade", "Random Colors"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list->item(i)->text(), names[i]);
        // The number stored with an entry is its position counted from 1, so "Original Fade"
        // carries 1 and "Random Colors" 3. Reordering the entries without their numbers fails
        // here.
        QCOMPARE(list->item(i)->data(Qt::UserRole).toInt(), i + 1);
    }
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);

    for (int i = 1; i <= 18; ++i) {
        // qPrintable points into a temporary string that lives until the end of the full
        // expression, so the name has to be built and used in one statement.
        QVERIFY(!driver_->Control<lumivane::LineShape>(qPrintable(QStringLiteral("Line%1").arg(i)))
                     ->isVisible());
    }
    for (int i = 1; i <= 6; ++i) {
        QVERIFY(!driver_->Control<QLabel>(qPrintable(QStringLiteral("lab%1").arg(i)))->isVisible());
    }
    // The tab order test in the keyboard tests relies on this starting point: its first Tab leads
    // from the banner to txtBox, and its last returns here.
    QCOMPARE(QApplication::focusWidget(), driver_->Control<QWidget>("Picture1"));
    // QFont::family() returns the family asked for, not the one found, so this holds on a machine
    // without that font too.
    QCOMPARE(QToolTip::font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QToolTip::font().pointSizeF(), 8.25);
    QCOMPARE(QToolTip::font().weight(), QFont::Normal);
}

void WindowLayoutTest::menusHoldTheirItems() {
    // The menu bar is flattened into one list, each menu followed by its items as
    // "objectName=text". A single comparison then covers names, texts, order and number: three
    // menus and five items make eight strings. Each entry of the bar must own a menu, as its
    // pointer is used without a check.
    QStringList seen;
    for (QAction* menuAction : window_->menuBar()->actions()) {
        seen << menuAction->menu()->objectName() + "=" + menuAction->text();
        for (QAction* item : menuAction->menu()->actions()) {
            QVERIFY(item->isEnabled() && item->isVisible() && !item->isCheckable());
            QVERIFY(item->shortcut().isEmpty() && !item->isSeparator());
            seen << item->objectName() + "=" + item->text();
        }
    }
    QCOMPARE(seen, QStringList({"File=&File", "clear=Clear Text", "Edit=E&dit",
                                "copy=Copy All To Clipboard", "paste=Paste From Clipboard",
                                "Help=&Help", "Arrows=Toggle Arrows", "About=&About"}));
}

void WindowLayoutTest::resizingMovesNothing() {
    QList<QRect> before;
    // findChildren descends through all levels, so the label inside the frame and the inner parts
    // of the list and text area are covered as well. The list of pointers is kept, because the
    // comparison below matches widgets and places by index.
    const auto controls = window_->centralWidget()->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        before << control->geometry();
    }
    window_->resize(300, 200);
    window_->showMaximized();
    // Resizing and maximizing reach the widgets as events; without this the comparison could run
    // before a layout had the chance to move anything.
    QApplication::processEvents();
    for (int i = 0; i < controls.size(); ++i) {
        QCOMPARE(controls[i]->geometry(), before[i]);
    }
}

void WindowLayoutTest::hintsShowOnlyOverControlsWithOne_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("labDesc") << "labDesc"
                             << "This is the description of the currently selected fade method.";
    QTest::newRow("listMethod") << "listMethod"
                                << "What do you want to do to your text?";
    QTest::newRow("cmdCopy") << "cmdCopy"
                             << "Copys Text to the Clipboard";
    QTest::newRow("frameDes") << "frameDes"
                              << "";
    QTest::newRow("txtBox") << "txtBox"
                            << "";
    // The longer explanation of this button in the keyboard test's table is its accessible
    // description alone; hovering shows nothing.
    QTest::newRow("cmdGenerate") << "cmdGenerate"
                                 << "";
    QTest::newRow("sam4") << "sam4"
                          << "";
}

// The hint event goes where the pointer rests: into the list's and the text area's inner area.
void WindowLayoutTest::hintsShowOnlyOverControlsWithOne() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QToolTip::hideText();
    // hideText may close the tooltip with a delay, and the tooltip belongs to the application, not
    // to the window. Without the wait, one left over from an earlier row could be taken for this
    // row's.
    QTRY_VERIFY(!QToolTip::isVisible());
    auto* control = window_->findChild<QWidget*>(name);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        control = area->viewport();
    }
    const QPoint at(4, 4);
    QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
    // sendEvent delivers at once and skips the delay of real hovering. A widget without a hint
    // ignores the event and Qt offers it to the parent, so an empty row also shows that no parent
    // answers in its place.
    QApplication::sendEvent(control, &event);
    if (hint.isEmpty()) {
        // Absence cannot be polled for as presence can: the test gives a late tooltip 50 ms to
        // appear before it concludes that none will.
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), hint);
    }
}

void WindowLayoutTest::everyTextFitsItsControl_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("pointerOnExit");
    // An empty method means that none is selected, so this row measures the description's opening
    // text.
    QTest::newRow("at start") << QString() << false;
    for (const char* method : {"Original Fade", "New Fade", "Random Colors"}) {
        QTest::newRow(method) << QString::fromLatin1(method) << false;
    }
    QTest::newRow("pointer on Exit") << QString() << true;  // "&No, Don't Leave!"
}

// In whatever font the desktop hands the window (the ctest entries run this under each font a
// desktop gives and at each scale factor), what the user sees is whole: the list's three entries
// inside its viewport with no scroll bar, and every caption and text inside its control, with
// each method's description in the frame.
void WindowLayoutTest::everyTextFitsItsControl() {
    QFETCH(QString, method);
    QFETCH(bool, pointerOnExit);
    // The font the run was given, so that a fontconfig file or a theme that did not take effect
    // cannot pass unseen.
    const QFontInfo shown(window_->centralWidget()->font());
    const QString expected = qEnvironmentVariable("LUMIVANE_EXPECTED_FONT");
    if (!expected.isEmpty()) {
        QCOMPARE(shown.family(), expected);
    }
    const QString font = QStringLiteral("%1 %2 pt (%3 px) at scale %4")
                             .arg(shown.family())
                             .arg(window_->centralWidget()->font().pointSizeF())
                             .arg(shown.pixelSize())
                             .arg(window_->devicePixelRatioF());
    qInfo("%s", qPrintable(font));
    if (!method.isEmpty()) {
        SelectMethod(method);
    }
    if (pointerOnExit) {
        lumivane::testing::WindowDriver::MovePointerOver(driver_->Control<QPushButton>("cmdExit"));
        // Confirms that the caption has really changed; otherwise this row would measure the short
        // "Exit" again and pass without testing the long text.
        QCOMPARE(driver_->Control<QPushButton>("cmdExit")->text(),
                 QStringLiteral("&No, Don't Leave!"));
    }
    // Lets pending layout and repaint events run, so that the measurements below see the final
    // state.
    QApplication::processEvents();

    auto* list = driver_->Control<QListWidget>("listMethod");
    for (int row = 0; row < list->count(); ++row) {
        // visualItemRect and the viewport's rect share the viewport's coordinates, so no mapping
        // is needed. The room is tight: 43 pixels for three entries leave at most 14 whole pixels
        // each, less whatever the list's frame takes.
        const QRect entry = list->visualItemRect(list->item(row));
        QVERIFY2(list->viewport()->rect().contains(entry),
                 qPrintable(QStringLiteral("%1: entry %2 at %3,%4 %5x%6 outside %7x%8")
                                .arg(font)
                                .arg(row)
                                .arg(entry.x())
                                .arg(entry.y())
                                .arg(entry.width())
                                .arg(entry.height())
                                .arg(list->viewport()->width())
                                .arg(list->viewport()->height())));
    }
    QVERIFY2(!list->verticalScrollBar()->isVisible(), qPrintable(font));
    QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(font));
    // Each entry's text is drawn clipped to its row, where every stroke must stand.
    const QFontMetrics listMetrics = list->fontMetrics();
    // Qt's common style insets an item's text by this same metric plus one; the ink computed below
    // is true only while the two agree.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* entry = list->item(row);
        const QRect place = list->visualItemRect(entry);
        // alignedRect does not shrink a text larger than its place. Centred vertically, a 16 pixel
        // line in a 13 pixel row starts at 6 - 8 = -2, two pixels above the row.
        const QRect line = QStyle::alignedRect(
            Qt::LeftToRight, Qt::Alignment(entry->textAlignment()),
            listMetrics.size(0, entry->text()), place.adjusted(margin, 0, -margin, 0));
        // tightBoundingRect is relative to the baseline, so it is moved down by the ascent: with
        // the line's top at 20 and an ascent of 11, a stroke reaching 9 above the baseline starts
        // at 22. Ink is compared, not the line's box, since a box may exceed the row while all
        // strokes are still inside it.
        const QRect ink = listMetrics.tightBoundingRect(entry->text())
                              .translated(line.left(), line.top() + listMetrics.ascent());
        QVERIFY2(place.contains(ink),
                 qPrintable(QStringLiteral("%1: \"%2\" needs %3x%4 at %5, has %6x%7")
                                .arg(font, entry->text())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(ink.top() - place.top())
                                .arg(place.width())
                                .arg(place.height())));
    }

    // Each text where it is drawn, against the room its control gives it.
    struct Fit {
        QString text;
        QRect drawn;
        QRect room;
    };
    std::vector<Fit> fits;
    // A button clips its caption to the room inside its bevel, where every stroke must stand,
    // the access key's underline too: the ink of the caption centred there.
    for (auto* button : window_->centralWidget()->findChildren<QPushButton*>()) {
        const QRect inside = CaptionRect(button, window_.get());
        const QFontMetrics metrics = button->fontMetrics();
        const QRect line =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                metrics.size(Qt::TextShowMnemonic, button->text()), inside);
        const QPoint baseline(line.left(), line.top() + metrics.ascent());
        QString shown = button->text();
        // tightBoundingRect takes the string literally and would measure the ampersand as a
        // visible character.
        shown.remove(u'&');
        // The underline is united with the ink because it can be the lowest stroke: "Exit" has
        // nothing below the baseline, but the line under its x has. It is taken across the whole
        // caption, which leaves the height right without locating the letter, and at least one
        // pixel thick in case the font reports zero.
        const QRect ink = metrics.tightBoundingRect(shown).translated(baseline).united(
            QRect(baseline.x(), baseline.y() + metrics.underlinePos(), line.width(),
                  std::max(1, metrics.lineWidth())));
        fits.push_back({button->text(), ink, inside});
    }
    for (auto* label : window_->centralWidget()->findChildren<QLabel*>()) {
        // A label showing a picture, such as the banner, has no text to measure. Hidden labels,
        // such as the step numbers at the start, are measured too, as their size does not depend
        // on being shown.
        if (label->pixmap().isNull()) {
            fits.push_back(
                {label->text(), TextRect(label, window_.get()),
                 label->contentsRect().translated(label->mapTo(window_.get(), QPoint(0, 0)))});
        }
    }
    // The title stands in the strip of the frame above the description.
    const auto* frame = driver_->Control<QGroupBox>("frameDes");
    const auto* description = driver_->Control<QLabel>("labDesc");
    // By the places in the table the strip is 313 by 16 pixels, since the description starts 16
    // below the frame's top. A title reaching lower would run into the description.
    const QRect strip(frame->mapTo(window_.get(), QPoint(0, 0)),
                      QSize(frame->width(), description->y()));
    // Its strokes, drawn from the top left of its place: the description below is transparent.
    const QFontMetrics titleMetrics = frame->fontMetrics();
    const QRect title = TitleRect(frame, window_.get());
    const QRect titleInk =
        titleMetrics.tightBoundingRect(frame->title())
            .translated(title.left(), title.top() + titleMetrics.ascent());
    fits.push_back({frame->title(), titleInk, strip});
    for (const Fit& fit : fits) {
        // contains counts the edges as inside: ink that just touches the border of its room
        // passes, one pixel more fails.
        QVERIFY2(fit.room.contains(fit.drawn),
                 qPrintable(QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                                .arg(font, fit.text)
                                .arg(fit.drawn.width())
                                .arg(fit.drawn.height())
                                .arg(fit.room.width())
                                .arg(fit.room.height())));
    }
}

void WindowLayoutTest::textsReadUnderAnyColorScheme_data() {
    QTest::addColumn<QPalette>("scheme");
    // The arguments are window, base, text and button, in that order.
    QTest::newRow("dark (Adwaita:dark)") << SchemePalette(0x323232, 0x242424, 0xF0F0F0, 0x323232);
    QTest::newRow("light (Qt's own)") << SchemePalette(0xEFEFEF, 0xFFFFFF, 0x000000, 0xEFEFEF);
    QTest::newRow("high contrast, white on black")
        << SchemePalette(0x000000, 0x000000, 0xFFFFFF, 0x000000);
    QTest::newRow("high contrast, black on white")
        << SchemePalette(0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF);
}

// The desktop changes its scheme while the window is open, as a user switching to a dark
// desktop does; every text on the window's own colours must keep WCAG AA's 4.5:1.
void WindowLayoutTest::textsReadUnderAnyColorScheme() {
    QFETCH(QPalette, scheme);
    const QPalette before = QApplication::palette();
    const auto applyScheme = [](const QPalette& palette) {
        QApplication::setPalette(palette);
        QApplication::processEvents();  // the widgets learn of it through posted events
    };
    applyScheme(scheme);
    // A failed check returns from the test at once, and the guard still restores the palette on
    // that path. It captures by reference, so before and applyScheme must be declared ahead of it
    // in order to outlive it.
    const auto restore = qScopeGuard([&] { applyScheme(before); });
    SelectMethod("New Fade");  // the longest description
    const QImage shot = window_->grab().toImage();
    // The rectangles below are in logical pixels but index the image's real ones. At a ratio of 2
    // the point 8,16 would be pixel 16,32 and the wrong places would be read, so this test needs
    // scale 1.
    QCOMPARE(shot.devicePixelRatio(), 1.0);

    QMenuBar* menus = window_->menuBar();
    std::vector<std::pair<QString, QRect>> texts = {
        {"Choose Method:", TextRect(driver_->Control<QLabel>("Label1"), window_.get())},
        {"Description", TitleRect(driver_->Control<QGroupBox>("frameDes"), window_.get())},
        {"the method description", TextRect(driver_->Control<QLabel>("labDesc"), window_.get())},
        {"Generate!", CaptionRect(driver_->Control<QPushButton>("cmdGenerate"), window_.get())},
    };
    // The menu titles are measured too; actionGeometry is relative to the menu bar and has to be
    // moved into the window's coordinates.
    for (QAction* menu : menus->actions()) {
        texts.emplace_back(menu->text(), menus->actionGeometry(menu).translated(
                                             menus->mapTo(window_.get(), QPoint(0, 0))));
    }
    for (const auto& [text, area] : texts) {
        // This must come before TextContrast, which reads each pixel of the area and needs at
        // least one. The minimum height rejects a collapsed rectangle, whose contrast would say
        // nothing about the text.
        QVERIFY2(shot.rect().contains(area) && area.height() > 5, qPrintable(text));
        const double contrast = TextContrast(shot, area);
        // The form stays grey, C0C0C0, whatever the desktop does. Black on it reads about 11.5:1,
        // but a label that picked up the dark scheme's F0F0F0 would read about 1.6:1 and fail
        // here.
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(text).arg(contrast)));
    }
}

// Also run at scale factor 2, where a picture drawn for one pixel per point would blur.
void WindowLayoutTest::bannerIsDrawnForTheScreensPixels() {
    const qreal ratio = window_->devicePixelRatioF();
    const QPixmap banner = driver_->Control<QLabel>("Picture1")->pixmap();
    QCOMPARE(banner.devicePixelRatio(), ratio);
    // QPixmap::size() counts real pixels: 450 by 63 at ratio 1, 900 by 126 at ratio 2. The ratio
    // is compared as well, since a pixmap of the right size with the wrong ratio would be shown at
    // the wrong scale.
    QCOMPARE(banner.size(), QSize(450, 63) * ratio);
    // The 32 is in logical pixels, so ratio 2 must yield 64 by 64. An icon made of pixmaps is not
    // enlarged beyond its largest picture, so one without a big enough picture fails here.
    QCOMPARE(window_->windowIcon().pixmap(32).size(), QSize(32, 32) * ratio);
}

// Supplies main with a QApplication and runs the private slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
