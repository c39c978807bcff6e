// Where a text shows emoji, against Unicode's own list of emoji (emoji-test.txt, which Debian's
// unicode-data installs): every emoji that the list gives in full is one run, alone and among
// other text; an emoji character that is text by default is none; and mixed texts give the runs
// a desktop draws as emoji.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVersionNumber>

#include <vector>

#include "emoji_runs.h"
#include "emoji_table.h"

using lumivane::EmojiRun;
using lumivane::EmojiRuns;

namespace {

// Debian's unicode-data; a newer file lists newer emoji too, which are left out.
constexpr char kEmojiTest[] = "/usr/share/unicode/emoji/emoji-test.txt";

struct Listed {
    QString sequence;
    QString status;  // fully-qualified, minimally-qualified, unqualified or component
    QString line;
};

// The sequences of the list as old as the table or older.
std::vector<Listed> ReadList() {
    QFile file(QString::fromLatin1(kEmojiTest));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("%s: %s (./scripts/test.sh installs unicode-data)", kEmojiTest,
               qPrintable(file.errorString()));
    }
    const QVersionNumber table =
        QVersionNumber::fromString(QLatin1String(lumivane::emoji_table::kVersion));
    // 1F44B 1F3FD ; fully-qualified # 👋🏽 E1.0 waving hand: medium skin tone
    static const QRegularExpression entry(
        QStringLiteral(R"(^([0-9A-F ]+?)\s*;\s*([a-z-]+)\s*#\s*\S+\s+E(\d+\.\d+)\s)"));
    std::vector<Listed> listed;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch() || QVersionNumber::fromString(match.captured(3)) > table) {
            continue;
        }
        QString sequence;
        for (const QString& code : match.captured(1).split(u' ', Qt::SkipEmptyParts)) {
            const char32_t value = code.toUInt(nullptr, 16);
            sequence += QString::fromUcs4(&value, 1);
        }
        listed.push_back({sequence, match.captured(2), line});
    }
    return listed;
}

const std::vector<Listed>& List() {
    static const std::vector<Listed> list = ReadList();
    return list;
}

// The runs as the texts they cover, which a failure shows.
QStringList RunTexts(const QString& text) {
    QStringList texts;
    for (const EmojiRun& run : EmojiRuns(text)) {
        texts << text.sliced(run.start, run.length);
    }
    return texts;
}

}  // namespace

class EmojiRunsTest : public QObject {
    Q_OBJECT

private slots:
    void everyListedEmojiIsOneRun();
    void textPresentationIsNoRun_data();
    void textPresentationIsNoRun();
    void mixedTextsGiveTheirEmoji_data();
    void mixedTextsGiveTheirEmoji();
};

// Alone, between letters, and twice in a row: each fully-qualified emoji of the list is one run
// that covers it whole.
void EmojiRunsTest::everyListedEmojiIsOneRun() {
    int checked = 0;
    for (const Listed& listed : List()) {
        if (listed.status != u"fully-qualified") {
            continue;
        }
        const auto length = listed.sequence.size();
        const std::vector<EmojiRun> alone{{0, length}};
        const std::vector<EmojiRun> amongLetters{{1, length}};
        const std::vector<EmojiRun> twice{{1, length}, {1 + length, length}};
        QVERIFY2(EmojiRuns(listed.sequence) == alone, qPrintable(listed.line));
        QVERIFY2(EmojiRuns(u'a' + listed.sequence + u'b') == amongLetters, qPrintable(listed.line));
        QVERIFY2(EmojiRuns(u' ' + listed.sequence + listed.sequence + u' ') == twice,
                 qPrintable(listed.line));
        ++checked;
    }
    // Unicode 15.0 lists 3,655.
    QVERIFY2(checked >= 3'600, qPrintable(QString::number(checked)));
}

void EmojiRunsTest::textPresentationIsNoRun_data() {
    QTest::addColumn<QString>("text");
    for (const QStringView text : {u"↔", u"☀", u"▶", u"✔", u"❤", u"©", u"®", u"™", u"‼", u"0", u"7",
                                   u"#", u"*", u"☺", u"✌", u"☝"}) {
        QTest::newRow(qPrintable(text.toString())) << text.toString();
    }
    // U+FE0E asks for text, even of an emoji by default.
    QTest::newRow("face, text style") << QStringLiteral("\U0001F600\uFE0E");
    QTest::newRow("heart, text style") << QStringLiteral("\u2764\uFE0E");
    QTest::newRow("watch, text style") << QStringLiteral("\u231A\uFE0E");
    // A digit with U+FE0F but no keycap mark is a digit.
    QTest::newRow("digit, emoji style") << QStringLiteral("1\uFE0F");
    QTest::newRow("markup") << QStringLiteral("<FONT COLOR=#FF0000>1</FONT> 2 * 3 # 4 (c) TM");
    QTest::newRow("joiner between letters") << QStringLiteral("a\u200Db");
    QTest::newRow("lone surrogates") << QString(QChar(0xD83D)) + u'x' + QChar(0xDE00);
    QTest::newRow("tags alone") << QStringLiteral("\U000E0067\U000E0062\U000E007F");
    // Each emoji character that the list gives as a single code point without U+FE0F: those that
    // are text by default.
    for (const Listed& listed : List()) {
        if (listed.status == u"unqualified" && listed.sequence.toUcs4().size() == 1) {
            QTest::newRow(qPrintable(listed.line)) << listed.sequence;
        }
    }
}

void EmojiRunsTest::textPresentationIsNoRun() {
    QFETCH(QString, text);
    QCOMPARE(RunTexts(text), QStringList());
    QCOMPARE(RunTexts(QStringLiteral("x ") + text + QStringLiteral(" x")), QStringList());
}

void EmojiRunsTest::mixedTextsGiveTheirEmoji_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("greeting") << QStringLiteral("Hallo 😀 🌈 👋🏽 🇩🇪 ❤️ café")
                              << QStringList{"😀", "🌈", "👋🏽", "🇩🇪", "❤️"};
    QTest::newRow("symbols with and without emoji style")
        << QStringLiteral(
               "↔ ↔️ ☀ ☀️ ▶ ▶️ ✔ ✔️ ❤ ❤️ © ©️ ™ ™️")
        << QStringList{"↔️", "☀️", "▶️", "✔️", "❤️", "©️", "™️"};
    QTest::newRow("keycaps, with and without U+FE0F")
        << QStringLiteral("1️⃣2️⃣ 3⃣ #️⃣*⃣ 45 #6")
        << QStringList{"1️⃣", "2️⃣", "3⃣", "#️⃣", "*⃣"};
    QTest::newRow("flags side by side, and one half")
        << QStringLiteral("🇩🇪🇫🇷🇮") << QStringList{"🇩🇪", "🇫🇷", "🇮"};
    QTest::newRow("family, rainbow flag, health worker without U+FE0F")
        << QStringLiteral("👨‍👩‍👧 🏳️‍🌈 👨‍⚕")
        << QStringList{"👨‍👩‍👧", "🏳️‍🌈", "👨‍⚕"};
    QTest::newRow("joiners that join nothing")
        << QStringLiteral("\u200D😀\u200D a 😀\u200D1 😀\u200D\u200D😀")
        << QStringList{"😀", "😀", "😀", "😀"};
    QTest::newRow("skin tones") << QStringLiteral("☝🏻 ❤🏻 😀🏻 🏽 ✌️🏿")
                                << QStringList{"☝🏻", "🏻", "😀🏻", "🏽", "✌️🏿"};
    QTest::newRow("tag sequence, and tags cut short")
        << QStringLiteral(
               "🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F "
               "🏴\U000E0067\U000E0062 x")
        << QStringList{QStringLiteral("🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074"
                                      "\U000E007F"),
                       QStringLiteral("🏴")};
    QTest::newRow("emoji in CJK and Arabic")
        << QStringLiteral("漢字😀かな 🌈مرحبا") << QStringList{"😀", "🌈"};
    QTest::newRow("at the text's ends") << QStringLiteral("😀x😀") << QStringList{"😀", "😀"};
}

void EmojiRunsTest::mixedTextsGiveTheirEmoji() {
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QCOMPARE(RunTexts(text), runs);
}

QTEST_APPLESS_MAIN(EmojiRunsTest)
#include "emoji_runs_test.moc"
