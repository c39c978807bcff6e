// What Copy, Ctrl+C, Ctrl+X and a drag from the text area hand to other programs, without a
// window: a text in every plain-text format a program may ask for, in UTF-8; and generated
// markup, made again from what it was made of, as plain text and as HTML.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <string_view>

#include <lumivane/fade.h>
#include <lumivane/rich_text.h>

#include "conversions.h"
#include "copied_text.h"

using lumivane::CopiedText;
using lumivane::FadeMethod;
using lumivane::GeneratedMarkup;

Q_DECLARE_METATYPE(lumivane::FadeMethod)

namespace {

const QString kMarkup = QString::fromUtf16(
    u"<FONT COLOR=#0000FF>\u00E9</FONT><FONT COLOR=#5555AA>\U0001F308</FONT>"
    u"<FONT COLOR=#AAAA55>\r</FONT>");
const QString kCharset =
    QStringLiteral(R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)");
const QStringList kPlainFormats = {"text/plain;charset=utf-8", "text/plain"};

// The engine's pieces as one string.
QString Whole(const std::function<void(const lumivane::MarkupSink&)>& make) {
    QString whole;
    make([&whole](std::u16string_view piece) { whole.append(lumivane::ToQStringView(piece)); });
    return whole;
}

}  // namespace

class CopiedTextTest : public QObject {
    Q_OBJECT

private slots:
    void offersThePlainTextInEveryFormat_data();
    void offersThePlainTextInEveryFormat();
    void offersGeneratedMarkupAsPlainTextAndHtml_data();
    void offersGeneratedMarkupAsPlainTextAndHtml();
};

void CopiedTextTest::offersThePlainTextInEveryFormat_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup beyond ASCII") << kMarkup;
    QTest::newRow("empty") << QString();
    QTest::newRow("line breaks and a NUL") << QString::fromUtf16(u"a\r\nb\n\0c", 7);
}

// Qt's programs ask for text/plain, GTK's for text/plain;charset=utf-8; on Wayland GTK finds the
// text only by the second. A text that is not generated markup is never offered as HTML.
void CopiedTextTest::offersThePlainTextInEveryFormat() {
    QFETCH(QString, text);
    const CopiedText copied(text);
    QCOMPARE(copied.formats(), kPlainFormats);
    for (const QString& format : kPlainFormats) {
        QVERIFY(copied.hasFormat(format));
        QCOMPARE(copied.data(format), text.toUtf8());
    }
    QVERIFY(copied.hasText());
    QCOMPARE(copied.text(), text);
    QVERIFY(!copied.hasHtml());
    QVERIFY(copied.data(QStringLiteral("text/html")).isEmpty());
}

void CopiedTextTest::offersGeneratedMarkupAsPlainTextAndHtml_data() {
    QTest::addColumn<FadeMethod>("method");
    QTest::addColumn<QString>("text");
    const QString twoLines = QString::fromUtf16(u"Gr\u00FC\u00DFe <b>&amp;\r\nzwei \U0001F308");
    QTest::newRow("Original Fade") << FadeMethod::Original << twoLines;
    QTest::newRow("New Fade") << FadeMethod::New << twoLines;
    QTest::newRow("Random Colors") << FadeMethod::Random << twoLines;
    QTest::newRow("one character") << FadeMethod::Random << QStringLiteral("x");
}

// The plain text is exactly GenerateFade's markup and the HTML GenerateFadeHtml's, both drawn
// from the random source as it stood when the markup was made, however far the program's own
// source has moved on since, and however often a program asks.
void CopiedTextTest::offersGeneratedMarkupAsPlainTextAndHtml() {
    QFETCH(FadeMethod, method);
    QFETCH(QString, text);
    const std::u16string_view source = lumivane::ToEngineText(text);
    lumivane::Pcg32Random random;
    for (int draw = 0; draw < 5; ++draw) {
        random.Draw();  // somewhere in the sequence, not at its start
    }
    const GeneratedMarkup generated{text, method, 0x00FF0000, 0x0000FFFF, random};
    lumivane::Pcg32Random forMarkup = random;
    lumivane::Pcg32Random forHtml = random;
    const QString markup = Whole([&](const lumivane::MarkupSink& sink) {
        lumivane::GenerateFadeInto(source, method, 0x00FF0000, 0x0000FFFF, sink, forMarkup);
    });
    const QString html = Whole([&](const lumivane::MarkupSink& sink) {
        lumivane::GenerateFadeHtml(source, method, 0x00FF0000, 0x0000FFFF, sink, forHtml);
    });

    const CopiedText copied(generated);
    random.Draw();  // the source the markup was made from moves on
    QCOMPARE(copied.formats(), kPlainFormats + QStringList{"text/html"});
    for (int ask = 0; ask < 2; ++ask) {
        for (const QString& format : kPlainFormats) {
            QCOMPARE(copied.data(format), markup.toUtf8());
        }
        QCOMPARE(copied.text(), markup);
        QVERIFY(copied.hasHtml());
        // The character set goes in front, as browsers declare it on the clipboard.
        QCOMPARE(copied.html(), kCharset + html);
        QCOMPARE(copied.data(QStringLiteral("text/html")), (kCharset + html).toUtf8());
    }
}

QTEST_GUILESS_MAIN(CopiedTextTest)
#include "copied_text_test.moc"
