// The window and the clipboard: Clear, Copy and Paste by button and by menu, a Paste with no
// text on the clipboard, the HTML that Copy offers for the generated markup, and Paste taking
// the plain text of rich content.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>

#include <lumivane/fade.h>

#include "conversions.h"
#include "legacy_color.h"
#include "markup_reader.h"
#include "text_area.h"
#include "window_fixture.h"

using lumivane::TextArea;

class WindowClipboardTest : public QObject, public lumivane::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void clearCopyPasteByButtonAndMenu_data();
    void clearCopyPasteByButtonAndMenu();
    void pasteWithoutTextKeepsTheText();
    void copyOffersHtmlOnlyForTheGeneratedMarkup_data();
    void copyOffersHtmlOnlyForTheGeneratedMarkup();
    void copyHandsOverWhatWasThereAtTheCopy();
    void pasteTakesThePlainText();
};

void WindowClipboardTest::clearCopyPasteByButtonAndMenu_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("buttons") << false;
    QTest::newRow("menu items") << true;
}

void WindowClipboardTest::clearCopyPasteByButtonAndMenu() {
    QFETCH(bool, byMenu);
    const auto run = [&](const char* button, const char* item) {
        if (byMenu) {
            driver_->Control<QAction>(item)->trigger();
        } else {
            Click(button);
        }
    };
    auto* area = driver_->Control<TextArea>("txtBox");
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Copy takes the whole text, whatever is selected.
    const QString markup = QStringLiteral("<FONT COLOR=#0>a</FONT><FONT COLOR=#1>\r</FONT>x\r\ny");
    area->SetText(markup);
    area->moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);
    area->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    run("cmdCopy", "copy");
    QCOMPARE(clipboard->text(), markup);

    // Paste replaces everything, also when only part is selected.
    clipboard->setText(QStringLiteral("pasted\r\ntext"));
    run("cmdPaste", "paste");
    QCOMPARE(area->Text(), QStringLiteral("pasted\r\ntext"));

    // A clipboard holding the empty text empties the area.
    clipboard->setText(QString());
    run("cmdPaste", "paste");
    QCOMPARE(area->Text(), QString());

    area->SetText(QStringLiteral("something"));
    run("cmdClear", "clear");
    QCOMPARE(area->Text(), QString());
    run("cmdCopy", "copy");
    QCOMPARE(clipboard->text(), QString());
}

namespace {

// A run of one colour as Copy's HTML writes it.
QString Run(const char* color, const QString& inside) {
    return QStringLiteral("<span style=\"color:#%1\"><font color=\"#%1\">%2</font></span>")
        .arg(QLatin1String(color), inside);
}

const QString kHtmlHead =
    QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">");

}  // namespace

void WindowClipboardTest::copyOffersHtmlOnlyForTheGeneratedMarkup_data() {
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("html");
    // "a<&🌈\r\n" by Original Fade from blue to yellow, in sixths: "<" and "&" escaped, the
    // pair whole, CR LF one <br>, and one more for the empty line after it.
    const QString first = kHtmlHead + Run("0000FF", "a") + Run("2A2AD4", "&lt;") +
                          Run("5555AA", "&amp;") +
                          Run("808080", QString::fromUtf16(u"\U0001F308")) + "<br><br>";
    QTest::newRow("right after Generate") << "" << first;
    QTest::newRow("after a typed character") << "type"
                                             << "";
    QTest::newRow("after Paste") << "paste"
                                 << "";
    QTest::newRow("after Clear") << "clear"
                                 << "";
    // The pasted "x <y>" in fifths.
    QTest::newRow("after a second Generate")
        << "paste, generate"
        << kHtmlHead + Run("0000FF", "x") + Run("3333CC", " ") + Run("666699", "&lt;") +
               Run("999966", "y") + Run("CCCC33", "&gt;");
    QTest::newRow("after a Generate that changes nothing") << "unselect, generate" << first;
}

// Copy hands the whole text over as plain text, and the generated markup, while it is untouched,
// as HTML too: the fade of the text that the last Generate that made markup faded, with the
// character set declared in front, as browsers declare it on the clipboard.
void WindowClipboardTest::copyOffersHtmlOnlyForTheGeneratedMarkup() {
    QFETCH(QString, after);
    QFETCH(QString, html);
    auto* area = driver_->Control<TextArea>("txtBox");
    SelectMethod("Original Fade");
    area->SetText(QString::fromUtf16(u"a<&\U0001F308\r\n"));
    Click("cmdGenerate");
    QVERIFY(area->Text().startsWith(u"<FONT COLOR=#0000FF>a</FONT><FONT COLOR="));
    for (const QString& step : after.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step == u"type") {
            area->setFocus();
            area->moveCursor(QTextCursor::End);
            QTest::keyClick(area, Qt::Key_X);
        } else if (step == u"paste") {
            QGuiApplication::clipboard()->setText(QStringLiteral("x <y>"));
            Click("cmdPaste");
        } else if (step == u"clear") {
            Click("cmdClear");
        } else if (step == u"unselect") {
            driver_->Control<QListWidget>("listMethod")->clearSelection();
        } else if (step == u"generate") {
            Click("cmdGenerate");
        }
    }
    QGuiApplication::clipboard()->clear();
    Click("cmdCopy");
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    QCOMPARE(copied->text(), area->Text());
    QCOMPARE(copied->hasHtml(), !html.isEmpty());
    const QStringList plain = {"text/plain;charset=utf-8", "text/plain"};
    QCOMPARE(copied->formats(), html.isEmpty() ? plain : plain + QStringList{"text/html"});
    QCOMPARE(copied->html(), html);
}

// Copy hands over what the text area held when it was pressed, though the text is typed over and
// generated again, drawing on the random source, before any program asks for it.
void WindowClipboardTest::copyHandsOverWhatWasThereAtTheCopy() {
    auto* area = driver_->Control<TextArea>("txtBox");
    SelectMethod("Random Colors");
    lumivane::ProgramRandom().Draw();  // away from the sequence's start, wherever this test runs
    area->SetText(QString::fromUtf16(u"two\r\nlines \U0001F308"));
    Click("cmdGenerate");
    const QString markup = area->Text();
    Click("cmdCopy");
    // Owned by the clipboard, which hands out the same data until something else is copied.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    QTest::keyClick(area, Qt::Key_X);
    Click("cmdGenerate");
    QVERIFY(area->Text() != markup);

    QCOMPARE(QGuiApplication::clipboard()->mimeData(), copied);
    QCOMPARE(copied->text(), markup);
    // Its HTML shows each character in the colour of that markup's element for it: the runs of
    // one colour, in order.
    const auto elements = lumivane::testing::ReadElements(lumivane::ToEngineText(markup));
    QVERIFY(elements);
    QStringList runs;
    for (const auto& element : *elements) {
        if (element.character == u"\r" || element.character == u"\n") {
            continue;
        }
        const QString color =
            QStringLiteral("#%1")
                .arg(lumivane::testing::LegacyColor(element.color), 6, 16, QLatin1Char('0'))
                .toUpper();
        if (runs.isEmpty() || runs.last() != color) {
            runs << color;
        }
    }
    QStringList htmlRuns;
    static const QRegularExpression kRun(
        QStringLiteral("<span style=\"color:(#[0-9A-F]{6})\"><font color=\"\\1\">"));
    for (const auto& match : kRun.globalMatch(copied->html())) {
        htmlRuns << match.captured(1);
    }
    QCOMPARE(htmlRuns, runs);
}

// Paste takes the plain text of what a browser or a word processor copied, never its HTML.
void WindowClipboardTest::pasteTakesThePlainText() {
    auto* rich = new QMimeData;
    rich->setText(QStringLiteral("plain words"));
    rich->setHtml(QStringLiteral("<b>rich</b> words"));
    QGuiApplication::clipboard()->setMimeData(rich);
    Click("cmdPaste");
    QCOMPARE(driver_->Control<TextArea>("txtBox")->Text(), QStringLiteral("plain words"));
}

void WindowClipboardTest::pasteWithoutTextKeepsTheText() {
    auto* area = driver_->Control<TextArea>("txtBox");
    auto* picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    Click("cmdPaste");
    QCOMPARE(area->Text(), QStringLiteral("Enter Text Here"));
    QGuiApplication::clipboard()->clear();
    driver_->Control<QAction>("paste")->trigger();
    QCOMPARE(area->Text(), QStringLiteral("Enter Text Here"));
}

QTEST_MAIN(WindowClipboardTest)
#include "window_clipboard_test.moc"
