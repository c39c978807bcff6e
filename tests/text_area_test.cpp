// The text area against random texts and random edits from a fixed seed: what it shows reads
// back as exactly the text, however the text is cut into parts, and after every edit the text
// is what a plain string of units would be after the same edit. The seed is printed; set
// LUMIVANE_TEST_SEED to try another.

#include <private/qtextdocument_p.h>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMimeData>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumivane/fade.h>

#include "display_check.h"
#include "display_cutter.h"
#include "emoji_runs.h"
#include "random_text.h"
#include "text_area.h"
#include "window_support.h"

using lumivane::kLongLine;
using lumivane::TextArea;
using lumivane::testing::CutForDisplay;
using lumivane::testing::DescribeUnits;
using lumivane::testing::DisplayFault;
using lumivane::testing::Repeated;

namespace {

// What a keyboard types that looks like a mark or is easily mistaken: the glyph that the
// editor's own marks show as, glyphs once shown for line breaks, an invisible format character,
// a surrogate pair.
constexpr std::array<QStringView, 5> kTypedOddly = {u"\uFFFD", u"\u00B6", u"\u240D", u"\uFEFF",
                                                    u"\U0001F308"};

// A family that no machine has: the marks name it whether it is there or not.
const QString kEmojiFamily = QStringLiteral("Lumivane Test Emoji");

// Emoji of every kind, with symbols that are text by default among them.
const QString kEmojiText = QStringLiteral(
    "Hallo 😀 🌈 👋🏽 🇩🇪 ❤️ ❤ café 1️⃣ ↔ ☀ ▶ ✔ © "
    "👨‍👩‍👧 "
    "🏳️‍🌈 ");

// The marks of each paragraph as the texts they cover, and whether each names only the emoji
// family; and the emoji runs of each paragraph, side by side ones as one, as they should be.
struct Marks {
    QStringList marked;
    QStringList expected;
    bool inEmojiFamily = true;
};

Marks ReadMarks(const QTextDocument& document) {
    Marks marks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            marks.marked << text.mid(range.start, range.length);
            marks.inEmojiFamily =
                marks.inEmojiFamily &&
                range.format.fontFamilies().toStringList() == QStringList{kEmojiFamily};
        }
        qsizetype end = -1;
        for (const lumivane::EmojiRun& run : lumivane::EmojiRuns(text)) {
            if (run.start == end) {
                marks.expected.back() += text.mid(run.start, run.length);
            } else {
                marks.expected << text.mid(run.start, run.length);
            }
            end = run.start + run.length;
        }
    }
    return marks;
}

// Where the text area breaks a long line for its display, and the most it lets stand unbroken.
constexpr qsizetype kLongestParagraph = 2 * lumivane::kLongLine + 2;

std::uint32_t Seed() {
    bool given = false;
    const auto seed = qEnvironmentVariableIntValue("LUMIVANE_TEST_SEED", &given);
    return given ? static_cast<std::uint32_t>(seed) : 20261213U;
}

}  // namespace

class TextAreaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void displayReadsBackAsTheText();
    void textAreaReadsBackAsTheText();
    void editsMatchAPlainString();
    void storeStaysWithinItsCapacity();
    void newWholeTextsUndoWithinTheStore_data();
    void newWholeTextsUndoWithinTheStore();
    void textsThatDoNotFitAreRefused();
    void rewriteCutShortByAThrowStillEnds();
    void lineBreaksShowAsLineBreaks();
    void textAreaKeepsMarkupExactly_data();
    void textAreaKeepsMarkupExactly();
    void longLinesStayExactThroughEditing();
    void typingNextToAMarkTypesPlainText_data();
    void typingNextToAMarkTypesPlainText();
    void editorCopyAndPasteKeepTheTextExactly();
    void emojiMarksFollowEveryEdit();
    void emojiMarksAddNothingToTheStore();

private:
    int pick(int low, int high) { return random_.Pick(low, high); }
    bool chance(double p) { return random_.Chance(p); }
    // Any units at all, now and then a line long enough to be broken for the display.
    QString randomText() { return random_.Text(60, longTexts_); }
    std::vector<qsizetype> randomCuts(qsizetype length);
    int randomPosition();
    // The length of the text that the document positions before `position` show.
    int unitsBefore(int position) const { return area_->TextBetween(0, position).size(); }
    void select(int anchor, int position);
    void randomEdit(QString& model, QString& action);

    std::uint32_t seed_ = Seed();
    lumivane::testing::RandomText random_{seed_};
    std::unique_ptr<TextArea> area_;
    bool longTexts_ = true;  // texts long enough to be broken for the display, now and then
};

void TextAreaTest::initTestCase() {
    qInfo("seed %u (set LUMIVANE_TEST_SEED to replay another)", seed_);
    area_ = std::make_unique<TextArea>();
    area_->resize(577, 153);
    area_->show();
    QVERIFY(QTest::qWaitForWindowExposed(area_.get()));
}

void TextAreaTest::cleanup() {
    if (QTest::currentTestFailed()) {
        qInfo("failed with seed %u", seed_);
    }
}

std::vector<qsizetype> TextAreaTest::randomCuts(qsizetype length) {
    std::vector<qsizetype> cuts;
    qsizetype at = 0;
    while (true) {
        at += pick(0, chance(0.5) ? 4 : 9000);
        if (at > length) {
            return cuts;
        }
        cuts.push_back(at);
    }
}

// Pieces, cut anywhere, stand for exactly the text; the display is the same however the text
// arrives; and it holds only what the editor may be given.
void TextAreaTest::displayReadsBackAsTheText() {
    for (int round = 0; round < 1000; ++round) {
        const QString text = randomText();
        const auto whole = CutForDisplay(text, {});
        const QString fault = DisplayFault(text, whole);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" in ") + DescribeUnits(text)));
        QVERIFY2(CutForDisplay(text, randomCuts(text.size())) == whole,
                 qPrintable(DescribeUnits(text)));
    }
}

// The widget keeps what it is given, whole or in parts.
void TextAreaTest::textAreaReadsBackAsTheText() {
    for (int round = 0; round < 300; ++round) {
        const QString text = randomText();
        if (chance(0.5)) {
            area_->SetText(text);
        } else {
            std::optional<TextArea::Rewrite> rewrite = area_->StartRewrite(text.size());
            QVERIFY(rewrite.has_value());
            qsizetype from = 0;
            for (const qsizetype cut : randomCuts(text.size())) {
                rewrite->Append(QStringView(text).sliced(from, cut - from));
                from = cut;
            }
            rewrite->Append(QStringView(text).sliced(from));
            rewrite.reset();  // ends the rewrite, which completes the text
        }
        QVERIFY2(area_->Text() == text, qPrintable(DescribeUnits(text)));
    }
}

// A position in the document, most often next to a line break or a stand-in.
int TextAreaTest::randomPosition() {
    const int end = area_->document()->characterCount() - 1;
    std::vector<int> marks;
    for (QTextBlock block = area_->document()->begin(); block.isValid(); block = block.next()) {
        marks.push_back(block.position());
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            if (piece.fragment().charFormat().objectType() != 0) {
                marks.push_back(piece.fragment().position());
                marks.push_back(piece.fragment().position() + piece.fragment().length());
            }
        }
    }
    if (chance(0.7)) {
        const int mark =
            marks[static_cast<std::size_t>(pick(0, static_cast<int>(marks.size()) - 1))];
        return std::clamp(mark + pick(-1, 1), 0, end);
    }
    return pick(0, end);
}

void TextAreaTest::select(int anchor, int position) {
    QTextCursor cursor(area_->document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    area_->setTextCursor(cursor);
}

// One edit at a random place, next to a line break or a stand-in most often, on the widget and on
// the plain string `model` alike: typing, Backspace or Delete, Enter, Ctrl+V, Ctrl+C or Ctrl+X.
// `action` says which, for a failure's message.
void TextAreaTest::randomEdit(QString& model, QString& action) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const int at = randomPosition();
    const int other = chance(0.5) ? at : randomPosition();
    const int from = std::min(at, other);
    const int to = std::max(at, other);
    const int unitsFrom = unitsBefore(from);
    const int unitsTo = unitsBefore(to);
    const int countBefore = area_->document()->characterCount();
    switch (pick(0, 7)) {
        case 0:
        case 1: {  // typing over the selection, now and then what looks odd
            const QString typed =
                chance(0.7) ? QString(QChar(static_cast<char16_t>(pick(u'a', u'z'))))
                            : kTypedOddly[static_cast<std::size_t>(pick(0, kTypedOddly.size() - 1))]
                                  .toString();
            select(from, to);
            QTest::sendKeyEvent(QTest::Click, area_.get(), Qt::Key_unknown, typed, Qt::NoModifier);
            model.replace(unitsFrom, unitsTo - unitsFrom, typed);
            action = QStringLiteral("typing %1").arg(DescribeUnits(typed));
            break;
        }
        case 2:
        case 3: {  // Backspace or Delete with no selection: what goes is what was shown
            const bool backspace = chance(0.5);
            const int end = area_->document()->characterCount() - 1;
            std::array<int, 5> unitsNear{};  // before the positions at - 2 to at + 2
            for (int k = 0; k < 5; ++k) {
                unitsNear[static_cast<std::size_t>(k)] =
                    unitsBefore(std::clamp(at - 2 + k, 0, end));
            }
            select(at, at);
            QTest::keyClick(area_.get(), backspace ? Qt::Key_Backspace : Qt::Key_Delete);
            const int gone = countBefore - area_->document()->characterCount();
            QVERIFY2(gone >= 0 && gone <= 2, qPrintable(QString::number(gone)));
            const int first = backspace ? 2 - gone : 2;  // in unitsNear
            const int units = unitsNear[static_cast<std::size_t>(first + gone)] -
                              unitsNear[static_cast<std::size_t>(first)];
            model.remove(unitsNear[static_cast<std::size_t>(first)], units);
            action = QStringLiteral("%1 at %2")
                         .arg(backspace ? QStringLiteral("Backspace") : QStringLiteral("Delete"))
                         .arg(at);
            break;
        }
        case 4: {
            select(from, to);
            QTest::keyClick(area_.get(), Qt::Key_Return);
            model.replace(unitsFrom, unitsTo - unitsFrom, QStringLiteral("\r\n"));
            action = QStringLiteral("Enter");
            break;
        }
        case 5: {
            const QString pasted = randomText();
            clipboard->setText(pasted);
            select(from, to);
            QTest::keySequence(area_.get(), QKeySequence::Paste);
            model.replace(unitsFrom, unitsTo - unitsFrom, pasted);
            action = QStringLiteral("Ctrl+V of %1").arg(DescribeUnits(pasted));
            break;
        }
        default: {
            const bool cut = chance(0.5);
            select(from, to);
            clipboard->clear();
            QTest::keySequence(area_.get(), cut ? QKeySequence::Cut : QKeySequence::Copy);
            if (from != to) {
                QCOMPARE(clipboard->text(), model.mid(unitsFrom, unitsTo - unitsFrom));
            }
            if (cut) {
                model.remove(unitsFrom, unitsTo - unitsFrom);
            }
            action = cut ? QStringLiteral("Ctrl+X") : QStringLiteral("Ctrl+C");
            break;
        }
    }
}

// Typing, Backspace and Delete, Enter, Paste, and Ctrl+C, Ctrl+X and Ctrl+V of selections, next
// to line breaks and stand-ins most of all, on the widget and on a plain string alike.
void TextAreaTest::editsMatchAPlainString() {
    area_->setFocus();
    for (int round = 0; round < 200; ++round) {
        QString model = randomText();
        area_->SetText(model);
        for (int step = 0; step < 30; ++step) {
            const QString before = model;
            QString action;
            randomEdit(model, action);
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY2(
                area_->Text() == model,
                qPrintable(QStringLiteral("round %1, step %2: %3 in %4 gave %5")
                               .arg(round)
                               .arg(step)
                               .arg(action, DescribeUnits(before), DescribeUnits(area_->Text()))));
        }
    }
}

// Qt's document keeps every unit written into it in one store, for undo, until the text is set
// anew, and fails once that store passes 2^31 - 1 units. A long run of edits, undo and redo on a
// cramped text area: the store never passes the capacity, and the compactions that keep it so
// change nothing that can be seen, the text, the cursor and the selection.
void TextAreaTest::storeStaysWithinItsCapacity() {
    constexpr qsizetype kCramped = 1'000;
    std::unique_ptr<TextArea> roomy =
        std::exchange(area_, std::make_unique<TextArea>(nullptr, kCramped));
    const auto restore = qScopeGuard([&] {
        area_ = std::move(roomy);
        longTexts_ = true;
    });
    longTexts_ = false;
    area_->resize(577, 153);
    area_->show();
    QVERIFY(QTest::qWaitForWindowExposed(area_.get()));
    area_->setFocus();
    const auto store = [this] {
        return QTextDocumentPrivate::get(area_->document())->buffer().size();
    };

    QString model = randomText();
    QVERIFY(area_->SetText(model));
    int compactions = 0;
    for (int step = 0; step < 8'000; ++step) {
        const qsizetype storeBefore = store();
        const QString before = model;
        QString action;
        if (model.size() > 300) {  // keeps the text itself short
            QTest::keySequence(area_.get(), QKeySequence::SelectAll);
            QTest::keyClick(area_.get(), Qt::Key_Delete);
            model.clear();
            action = QStringLiteral("Ctrl+A, Delete");
        } else if (chance(0.1)) {
            const bool undo = chance(0.6);
            QTest::keySequence(area_.get(), undo ? QKeySequence::Undo : QKeySequence::Redo);
            model = area_->Text();
            action = undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Shift+Z");
        } else {
            randomEdit(model, action);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        const int cursor = area_->textCursor().position();
        QCoreApplication::processEvents();  // a compaction waits for the edit to be over
        if (store() < storeBefore) {
            ++compactions;
            QCOMPARE(area_->textCursor().position(), cursor);
        }
        QVERIFY2(store() <= kCramped,
                 qPrintable(QStringLiteral("step %1: %2 left %3 units in the store")
                                .arg(step)
                                .arg(action)
                                .arg(store())));
        QVERIFY2(area_->Text() == model,
                 qPrintable(QStringLiteral("step %1: %2 in %3 gave %4")
                                .arg(step)
                                .arg(action, DescribeUnits(before), DescribeUnits(area_->Text()))));
    }
    QVERIFY2(compactions >= 10, qPrintable(QString::number(compactions)));
}

// A new whole text keeps the old one in the store for undo, beside it. A cramped text area: where
// both fit, undo brings back each text before; where they fit once the store is compacted,
// undo goes back to the text before and no further; where they cannot, the new text starts
// from an empty store and undo anew. The store never passes its capacity, and undo and redo
// that fill its count until it is compacted change neither the text nor whether it holds the
// last new whole text.
void TextAreaTest::newWholeTextsUndoWithinTheStore_data() {
    QTest::addColumn<QStringList>("texts");   // set one after another
    QTest::addColumn<QStringList>("undone");  // after each Ctrl+Z, until undo has nothing left
    const QString a100(100, u'a');
    const QString b100(100, u'b');
    QTest::newRow("room beside the old") << QStringList{a100, b100} << QStringList{a100, ""};
    QStringList tenTexts;  // the tenth does not fit beside the nine before it
    for (char16_t letter = u'a'; letter < u'a' + 10; ++letter) {
        tenTexts << QString(100, QChar(letter));
    }
    QTest::newRow("room once compacted") << tenTexts << QStringList{tenTexts[8]};
    QTest::newRow("no room beside the old")
        << QStringList{QString(600, u'a'), QString(600, u'b')} << QStringList{};
    const QString marked = QString::fromUtf16(u"a\r\nb\rc\uFDD0").repeated(30);
    QTest::newRow("line breaks and stand-ins")
        << QStringList{marked, b100} << QStringList{marked, ""};
}

void TextAreaTest::newWholeTextsUndoWithinTheStore() {
    QFETCH(QStringList, texts);
    QFETCH(QStringList, undone);
    constexpr qsizetype kCramped = 1'000;
    TextArea area(nullptr, kCramped);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.setFocus();
    const auto store = [&area] {
        return QTextDocumentPrivate::get(area.document())->buffer().size();
    };
    const auto press = [&](const QKeySequence& keys) {
        QTest::keySequence(&area, keys);
        QCoreApplication::processEvents();  // a compaction waits for the edit to be over
        QVERIFY2(store() <= kCramped, qPrintable(QString::number(store())));
    };
    // A new whole text makes its room before it is written, not once it is over.
    for (const QString& text : texts) {
        QVERIFY(area.SetText(text));
        QVERIFY2(store() <= kCramped, qPrintable(QString::number(store())));
        QCOMPARE(area.Text(), text);
        QVERIFY(area.HoldsLastRewrite());
        QCoreApplication::processEvents();
    }
    const QString last = texts.back();
    QString previous = last;
    for (const QString& expected : undone) {
        press(QKeySequence::Undo);
        QCOMPARE(area.Text(), expected);
        QCOMPARE(area.HoldsLastRewrite(), expected == last);
        previous = expected;
    }
    press(QKeySequence::Undo);
    QCOMPARE(area.Text(), previous);
    for (qsizetype step = 0; step < undone.size(); ++step) {
        press(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    }
    QCOMPARE(area.Text(), last);
    QVERIFY(area.HoldsLastRewrite());

    // Every unit that undo and redo bring back counts, until the store is compacted; which
    // leaves nothing to undo or redo, and changes nothing else.
    bool compacted = false;
    for (int press = 0; press < 40 && !compacted && !undone.isEmpty(); ++press) {
        const qsizetype before = store();
        QTest::keySequence(&area, press % 2 == 0 ? QKeySequence::Undo
                                                 : QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        const QString text = area.Text();
        const bool holdsLastRewrite = area.HoldsLastRewrite();
        QCoreApplication::processEvents();
        compacted = store() < before;
        QCOMPARE(area.Text(), text);
        QCOMPARE(area.HoldsLastRewrite(), holdsLastRewrite);
    }
    QCOMPARE(compacted, !undone.isEmpty());
    QVERIFY(!area.document()->isUndoAvailable());
    QVERIFY(!area.document()->isRedoAvailable());
}

// What could not fit is refused whole, and the text stays as it was.
void TextAreaTest::textsThatDoNotFitAreRefused() {
    TextArea area(nullptr, 1'000);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QString fits(900, u'x');
    const QString tooLong(1'000, u'y');  // with the document's last line break, 1,001 units
    QVERIFY(area.SetText(fits));
    QVERIFY(!area.SetText(tooLong));
    QCOMPARE(area.Text(), fits);
    QVERIFY(!area.StartRewrite(tooLong.size()).has_value());
    QCOMPARE(area.Text(), fits);

    QGuiApplication::clipboard()->setText(tooLong);
    area.setFocus();
    QTest::keySequence(&area, QKeySequence::SelectAll);
    QTest::keySequence(&area, QKeySequence::Paste);
    QCOMPARE(area.Text(), fits);

    // A rewrite writes no more than the most it was started for.
    std::optional<TextArea::Rewrite> rewrite = area.StartRewrite(10);
    QVERIFY(rewrite.has_value());
    rewrite->Append(u"0123456789");
    rewrite->Append(tooLong);
    rewrite.reset();
    QVERIFY2(area.Text().startsWith(QStringLiteral("0123456789")) &&
                 area.Text().size() <= lumivane::DisplayUnitsAtMost(10),
             qPrintable(DescribeUnits(area.Text())));
}

// Generate's road, with a sink that throws at the second piece of markup: the rewrite ends as
// the exception leaves it, with what came before in the text area, the document's edit closed
// and undo on again, so that typing goes on and can be undone.
void TextAreaTest::rewriteCutShortByAThrowStillEnds() {
    TextArea area;
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(area.SetText(QStringLiteral("before")));
    struct Stopped {};
    const std::u16string text(1'000, u'a');  // markup of several pieces
    QString arrived;
    try {
        std::optional<TextArea::Rewrite> markup =
            area.StartRewrite(static_cast<qsizetype>(lumivane::MostMarkupUnits(text.size())));
        QVERIFY(markup.has_value());
        lumivane::GenerateFadeInto(
            text, lumivane::FadeMethod::Original, lumivane::kDefaultStartColor,
            lumivane::kDefaultEndColor,
            [&](std::u16string_view piece) {
                if (!arrived.isEmpty()) {
                    throw Stopped();
                }
                arrived = QStringView(piece).toString();
                markup->Append(arrived);
            },
            lumivane::ProgramRandom());
        QFAIL("the markup came in one piece");
    } catch (const Stopped&) {
    }
    QCOMPARE(area.Text(), arrived);
    QVERIFY(!QTextDocumentPrivate::get(area.document())->isInEditBlock());
    QVERIFY(area.document()->isUndoRedoEnabled());

    area.setFocus();
    QTest::keyClick(&area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&area, QStringLiteral("typed"));
    QCOMPARE(area.Text(), arrived + QStringLiteral("typed"));
    QTest::keySequence(&area, QKeySequence::Undo);
    QCOMPARE(area.Text(), arrived);
}

void TextAreaTest::textAreaKeepsMarkupExactly_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("lone CR and LF")
        << QStringLiteral("<FONT COLOR=#0>\r</FONT><FONT COLOR=#1>\n</FONT>");
    QTest::newRow("CR LF lines") << QStringLiteral("a\r\nb\r\n\r\nc");
    QTest::newRow("LF CR") << QStringLiteral("a\n\rb");
    QTest::newRow("separators") << QString::fromUtf16(u"p\u2029q\u2028r\uFDD0s");
    QTest::newRow("controls") << QString::fromUtf16(u"\u0000\u0001\t\u001F\u00A0");
    QTest::newRow("the old glyph of a lone CR typed by the user")
        << QString::fromUtf16(u"\u240D\r\u240D");
    QTest::newRow("long line of words") << Repeated(u"word ", 20'000);
    QTest::newRow("long line without spaces, pairs and lone breaks")
        << Repeated(u"x\U0001F600\r", 30'000) + Repeated(u"\n", 40'000);
    QTest::newRow("long run of lone low surrogates") << QString(70'000, QChar(0xDC00));
    QTest::newRow("long lines between line breaks")
        << Repeated(u"ab ", 12'000) + "\r\n" + Repeated(u"c d", 12'000) + "\r\n";
}

void TextAreaTest::textAreaKeepsMarkupExactly() {
    QFETCH(QString, text);
    TextArea* area = area_.get();
    area->SetText(text);
    QCOMPARE(area->Text(), text);
    // The editor lays out a paragraph whole: no paragraph may be long enough to stall it.
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        QVERIFY2(block.length() <= kLongestParagraph, qPrintable(QString::number(block.length())));
    }
}

// Deleting where a long line was broken for the display deletes the space that stands there;
// Enter there makes a line break of its own.
void TextAreaTest::longLinesStayExactThroughEditing() {
    const QString text = Repeated(u"word ", 20'000);
    TextArea* area = area_.get();
    area->SetText(text);
    const QTextBlock second = area->document()->begin().next();
    QVERIFY(second.isValid());
    const int brokenAt = second.position() - 1;
    QCOMPARE(text[brokenAt], u' ');

    area->setFocus();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(second.position());
    area->setTextCursor(cursor);
    QTest::keyClick(area, Qt::Key_Backspace);
    QString expected = QString(text).remove(brokenAt, 1);
    QCOMPARE(area->Text(), expected);

    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClick(area, Qt::Key_Z);
    expected.insert(brokenAt, u"\r\nz");
    QCOMPARE(area->Text(), expected);

    cursor.setPosition(area->document()->begin().next().next().position());
    area->setTextCursor(cursor);
    QTest::keyClick(area, Qt::Key_Return);
    QVERIFY(area->Text().count(u"\r\n") == 2);
}

// What the user types beside a line break that stands for a lone unit, or beside a soft break, or
// over one, is what they typed, even a character that looks like a mark; and Enter there is a line
// break.
void TextAreaTest::typingNextToAMarkTypesPlainText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAt");
    QTest::addColumn<QKeySequence>("keys");  // before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const QString longLine(16'384, u'a');
    QTest::newRow("over a character after a paragraph separator")
        << QString::fromUtf16(u"a\u2029bc") << 3 << QKeySequence(QStringLiteral("Shift+Left"))
        << QString::fromUtf16(u"\u00B6") << QString::fromUtf16(u"a\u2029\u00B6c");
    QTest::newRow("a paragraph separator moved under the cursor by Delete")
        << QString::fromUtf16(u"x\u2029") << 0 << QKeySequence(QKeySequence::Delete)
        << QString::fromUtf16(u"\u00B6") << QString::fromUtf16(u"\u00B6\u2029");
    QTest::newRow("the old glyph of a lone LF typed before one")
        << QStringLiteral("x\n") << 0 << QKeySequence(QKeySequence::Delete)
        << QString::fromUtf16(u"\u240A") << QString::fromUtf16(u"\u240A\n");
    QTest::newRow("over the line after a soft break, then Enter")
        << longLine + " \r\nb" << longLine.size() + 3
        << QKeySequence(QStringLiteral("Shift+Left, Shift+Left")) << QStringLiteral("x")
        << longLine + " x";
}

void TextAreaTest::typingNextToAMarkTypesPlainText() {
    QFETCH(QString, text);
    QFETCH(int, cursorAt);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TextArea* area = area_.get();
    area->SetText(text);
    area->setFocus();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(cursorAt);
    area->setTextCursor(cursor);
    QTest::keySequence(area, keys);
    QTest::sendKeyEvent(QTest::Click, area, Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(area->Text(), expected);

    // Enter right before what was typed makes a line break of its own, also where Delete
    // rather than a cursor move has brought the cursor there.
    QTest::keyClick(area, Qt::Key_Left);
    QTest::keyClick(area, Qt::Key_Z);
    QTest::keyClick(area, Qt::Key_Left);
    QTest::keyClick(area, Qt::Key_Delete);
    QTest::keyClick(area, Qt::Key_Return);
    QCOMPARE(area->Text(), QString(expected).insert(expected.lastIndexOf(typed), u"\r\n"));
}

void TextAreaTest::editorCopyAndPasteKeepTheTextExactly() {
    const QString markup = QStringLiteral("<FONT COLOR=#0>\r</FONT>") + Repeated(u"a b", 12'000);
    TextArea* area = area_.get();
    area->SetText(markup);
    area->setFocus();
    QTest::keySequence(area, QKeySequence::SelectAll);
    QTest::keySequence(area, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), markup);

    area->SetText(QStringLiteral("[]"));
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(1);
    area->setTextCursor(cursor);
    QTest::keySequence(area, QKeySequence::Paste);
    QCOMPARE(area->Text(), u'[' + markup + u']');
}

// A lone CR or LF, as faded markup holds them, and U+2029 show as line breaks, which every font
// draws, and read back as what they were; nothing in the display is a glyph the desktop's
// fonts lack.
void TextAreaTest::lineBreaksShowAsLineBreaks() {
    const QString markup =
        QStringLiteral("<FONT COLOR=#0>\r</FONT><FONT COLOR=#1>\n</FONT>x\u2029y\r\nz\uFDD0");
    area_->SetText(markup);
    QCOMPARE(area_->Text(), markup);
    QCOMPARE(area_->document()->blockCount(), 5);
    QStringList lines;
    for (QTextBlock block = area_->document()->begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    QCOMPARE(lines, QStringList({"<FONT COLOR=#0>", "</FONT><FONT COLOR=#1>", "</FONT>x", "y",
                                 QString::fromUtf16(u"z\uFFFD")}));
    const QFontMetrics metrics(area_->font());
    for (const QString& line : lines) {
        for (const QChar unit : line) {
            QVERIFY2(metrics.inFont(unit), qPrintable(DescribeUnits(QString(unit))));
        }
    }
}

// Random edits, undo and redo of texts with emoji of every kind, in a text area that marks its
// emoji, pieces of emoji sequences typed among them: after each, each paragraph's marks are its
// emoji, in the emoji family, and nothing else.
void TextAreaTest::emojiMarksFollowEveryEdit() {
    std::unique_ptr<TextArea> unmarked = std::exchange(
        area_, std::make_unique<TextArea>(nullptr, TextArea::kCapacity, kEmojiFamily));
    const auto restore = qScopeGuard([&] { area_ = std::move(unmarked); });
    area_->resize(577, 153);
    area_->show();
    QVERIFY(QTest::qWaitForWindowExposed(area_.get()));
    area_->setFocus();
    area_->SetText(kEmojiText);
    QCOMPARE(ReadMarks(*area_->document()).marked,
             (QStringList{"😀", "🌈", "👋🏽", "🇩🇪", "❤️", "1️⃣", "👨‍👩‍👧",
                          "🏳️‍🌈"}));
    const std::array<QString, 10> pieces = {"x", "\uFE0F", "\uFE0E", "\u200D", "🏽",
                                            "🇩", "1",      "\u20E3", "😀",      "❤"};
    for (int round = 0; round < 100; ++round) {
        area_->SetText(randomText() + kEmojiText + randomText());
        for (int step = 0; step < 20; ++step) {
            const int at = randomPosition();
            select(at, chance(0.7) ? at : randomPosition());
            QString action;
            switch (pick(0, 6)) {
                case 0:
                case 1:
                    action = pieces[static_cast<std::size_t>(pick(0, pieces.size() - 1))];
                    QTest::sendKeyEvent(QTest::Click, area_.get(), Qt::Key_unknown, action,
                                        Qt::NoModifier);
                    break;
                case 2:
                    action = QStringLiteral("Backspace");
                    QTest::keyClick(area_.get(), Qt::Key_Backspace);
                    break;
                case 3:
                    action = QStringLiteral("Enter");
                    QTest::keyClick(area_.get(), Qt::Key_Return);
                    break;
                case 4:
                    action = QStringLiteral("Ctrl+V");
                    QGuiApplication::clipboard()->setText(kEmojiText.sliced(pick(0, 20)));
                    QTest::keySequence(area_.get(), QKeySequence::Paste);
                    break;
                default: {
                    const bool undo = chance(0.6);
                    action = undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Shift+Z");
                    QTest::keySequence(area_.get(), undo ? QKeySequence::Undo : QKeySequence::Redo);
                }
            }
            const Marks marks = ReadMarks(*area_->document());
            QVERIFY2(marks.marked == marks.expected && marks.inEmojiFamily,
                     qPrintable(QStringLiteral("round %1, step %2: after %3, marks %4 for %5 in %6")
                                    .arg(round)
                                    .arg(step)
                                    .arg(DescribeUnits(action), marks.marked.join(u','),
                                         marks.expected.join(u','), DescribeUnits(area_->Text()))));
        }
    }
}

// The marks are no edit: in a cramped text area, a text of emoji that fills more than half of the
// store, marked and typed after, is never compacted, which would end its undo.
void TextAreaTest::emojiMarksAddNothingToTheStore() {
    constexpr qsizetype kCramped = 1'000;
    TextArea area(nullptr, kCramped, kEmojiFamily);
    area.resize(577, 153);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.setFocus();
    const auto store = [&area] {
        return QTextDocumentPrivate::get(area.document())->buffer().size();
    };
    const QString emoji = kEmojiText.repeated(600 / kEmojiText.size());
    QVERIFY(area.SetText(emoji));
    QCoreApplication::processEvents();
    QVERIFY(!ReadMarks(*area.document()).marked.isEmpty());
    const qsizetype stored = store();
    QTest::keyClick(&area, Qt::Key_X);
    QCoreApplication::processEvents();  // where a compaction would come
    QCOMPARE(area.Text(), u'x' + emoji);
    QVERIFY(area.document()->isUndoAvailable());
    QCOMPARE(store(), stored + 1);
}

QTEST_MAIN(TextAreaTest)
#include "text_area_test.moc"
