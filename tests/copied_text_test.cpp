// What Copy, Ctrl+C, Ctrl+X and a drag from the text area hand to other programs, without a
// window: the text in every plain-text format a program may ask for, in UTF-8, and the HTML only
// for generated markup.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

#include "copied_text.h"

using lumivane::CopiedText;

namespace {

const QString kMarkup = QString::fromUtf16(
    u"<FONT COLOR=#0000FF>\u00E9</FONT><FONT COLOR=#5555AA>\U0001F308</FONT>"
    u"<FONT COLOR=#AAAA55>\r</FONT>");
const QByteArray kCharset =
    R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)";

}  // namespace

class CopiedTextTest : public QObject {
    Q_OBJECT

private slots:
    void offersThePlainTextInEveryFormat_data();
    void offersThePlainTextInEveryFormat();
    void offersHtmlOnlyWhenAsked();
};

void CopiedTextTest::offersThePlainTextInEveryFormat_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup beyond ASCII") << kMarkup;
    QTest::newRow("empty") << QString();
    QTest::newRow("line breaks and a NUL") << QString::fromUtf16(u"a\r\nb\n\0c", 7);
}

// Qt's programs ask for text/plain, GTK's for text/plain;charset=utf-8; on Wayland GTK finds the
// text only by the second.
void CopiedTextTest::offersThePlainTextInEveryFormat() {
    QFETCH(QString, text);
    for (const bool html : {false, true}) {
        const CopiedText copied(text, html);
        for (const QString format : {"text/plain;charset=utf-8", "text/plain"}) {
            QVERIFY(copied.hasFormat(format));
            QVERIFY(copied.formats().contains(format));
            QCOMPARE(copied.data(format), text.toUtf8());
        }
        QVERIFY(copied.hasText());
        QCOMPARE(copied.text(), text);
    }
}

void CopiedTextTest::offersHtmlOnlyWhenAsked() {
    const CopiedText plain(kMarkup, false);
    QVERIFY(!plain.hasHtml());
    QVERIFY(!plain.formats().contains(QStringLiteral("text/html")));
    QVERIFY(plain.data(QStringLiteral("text/html")).isEmpty());

    const CopiedText html(kMarkup, true);
    QVERIFY(html.hasHtml());
    QCOMPARE(html.formats().last(), QStringLiteral("text/html"));
    // The one thing added is the character set, as browsers declare it on the clipboard.
    QCOMPARE(html.data(QStringLiteral("text/html")), kCharset + kMarkup.toUtf8());
    QCOMPARE(html.html(), QString::fromUtf8(kCharset) + kMarkup);
}

QTEST_GUILESS_MAIN(CopiedTextTest)
#include "copied_text_test.moc"
