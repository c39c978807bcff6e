// The contrast of the window's texts on its own colours, as arithmetic, without a window.

#include <QColor>
#include <QString>
#include <QTest>

#include <cmath>

#include "contrast.h"

// Checks a contrast ratio and a choice of black or white text against a table of colour pairs. The
// data function fills one row per pair, and QTest runs the test function of the same name once for
// each row, fetching the columns by their names and types. No application object is created, so
// the tests need plain colour values alone.
class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void contrastIsMeasuredAsWcagDoes_data();
    void contrastIsMeasuredAsWcagDoes();
};

void ContrastTest::contrastIsMeasuredAsWcagDoes_data() {
    QTest::addColumn<QColor>("one");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QColor>("readable");  // black or white on `one`
    QTest::newRow("black on white")
        << QColor(Qt::black) << QColor(Qt::white) << 21.0 << QColor(Qt::white);
    QTest::newRow("the same colour")
        << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0 << QColor(Qt::white);
    QTest::newRow("#777777 on white, just short of 4.5")
        << QColor(Qt::white) << QColor::fromRgb(0x777777) << 4.478 << QColor(Qt::black);
    QTest::newRow("the window's grey on black")
        << QColor::fromRgb(0xC0C0C0) << QColor(Qt::black) << 11.54 << QColor(Qt::black);
    QTest::newRow("yellow on navy")
        << QColor::fromRgb(0x000080) << QColor::fromRgb(0xFFFF00) << 14.91 << QColor(Qt::white);
}

void ContrastTest::contrastIsMeasuredAsWcagDoes() {
    QFETCH(QColor, one);
    QFETCH(QColor, other);
    QFETCH(double, ratio);
    QFETCH(QColor, readable);
    // The tolerance fits ratios given to two or three decimals, yet keeps near misses apart: 4.478
    // accepts results below 4.483, so one of 4.5 fails.
    QVERIFY2(std::abs(lumivane::ContrastRatio(one, other) - ratio) < 0.005,
             qPrintable(QString::number(lumivane::ContrastRatio(one, other))));
    // Swapping the colours must not change the ratio.
    QCOMPARE(lumivane::ContrastRatio(other, one), lumivane::ContrastRatio(one, other));
    QCOMPARE(lumivane::ReadableOn(one), readable);
}

QTEST_APPLESS_MAIN(ContrastTest)
#include "contrast_test.moc"
