// Qt's dialogs in the desktop's language, as Qt's own translation has them, while the window's
// own texts, its message boxes and its left-to-right layout stay exactly as they are in every
// language, Arabic and Hebrew included. The application is made as the program makes it; each
// run has the locale of one language (tests/CMakeLists.txt), and reads what to expect from Qt's
// translation for that language.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include <vector>

#include "startup.h"
#include "window_fixture.h"

namespace {

const QString kEnglishTitle = QStringLiteral("Select Color");

bool EnglishDesktop() {
    const QLocale::Language language = QLocale::system().language();
    return language == QLocale::C || language == QLocale::English;
}

// What Qt's translation for the desktop's language calls the colour dialog, read from the
// translation file itself.
QString TranslatedTitle() {
    QTranslator translation;
    if (!translation.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return {};
    }
    return translation.translate("QColorDialog", "Select Color");
}

}  // namespace

class DialogLanguageTest : public QObject, public lumivane::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void colorDialogSpeaksTheDesktopsLanguage();
    void windowKeepsItsTexts();
    void windowStaysLeftToRight();

private:
    QStringList WindowAsShown();
    QStringList MessageBoxes();
};

void DialogLanguageTest::colorDialogSpeaksTheDesktopsLanguage() {
    const QString expected = EnglishDesktop() ? kEnglishTitle : TranslatedTitle();
    QVERIFY2(!expected.isEmpty() && (EnglishDesktop() || expected != kEnglishTitle),
             qPrintable(QStringLiteral("Qt has no translation for %1 (qt6-translations-l10n)")
                            .arg(QLocale::system().name())));
    Qt::LayoutDirection direction = Qt::RightToLeft;
    AnswerNextDialog([&direction](QWidget* dialog) {
        QVERIFY(qobject_cast<QColorDialog*>(dialog) != nullptr);
        direction = dialog->layoutDirection();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    Click("cmdStartCol");
    QCOMPARE(dialogsSeen_, QStringList{expected});
    QCOMPARE(direction, Qt::LeftToRight);
}

// Every text the window's own controls, menus and items hold, each with its place, and the
// message boxes' titles and texts: as the window is now.
QStringList DialogLanguageTest::WindowAsShown() {
    QStringList shown;
    std::vector<QObject*> objects{window_.get()};
    for (QObject* child : window_->findChildren<QObject*>()) {
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_")) {
            objects.push_back(child);
        }
    }
    for (const QObject* object : objects) {
        const QMetaObject* meta = object->metaObject();
        for (int index = 0; index < meta->propertyCount(); ++index) {
            const QMetaProperty property = meta->property(index);
            const QVariant value = property.read(object);
            if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QStringList ||
                value.typeId() == QMetaType::QRect) {
                shown << QStringLiteral("%1.%2 = %3")
                             .arg(object->objectName(), QLatin1StringView(property.name()),
                                  QDebug::toString(value));
            }
        }
    }
    for (const auto* list : window_->findChildren<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
            shown << QStringLiteral("%1[%2] = %3 at %4")
                         .arg(list->objectName())
                         .arg(row)
                         .arg(list->item(row)->text(),
                              QDebug::toString(list->visualItemRect(list->item(row))));
        }
    }
    for (QAction* menu : window_->menuBar()->actions()) {
        shown << QStringLiteral("menu %1 at %2")
                     .arg(menu->text(), QDebug::toString(window_->menuBar()->actionGeometry(menu)));
    }
    return shown << MessageBoxes();
}

// The titles and texts of the two message boxes, About's and the guide arrows'; each has its one
// OK button, in Qt's words for the desktop's language.
QStringList DialogLanguageTest::MessageBoxes() {
    QStringList boxes;
    for (const char* command : {"About", "Arrows"}) {
        AnswerNextDialog([&boxes](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box != nullptr);
            boxes << box->windowTitle() << box->text();
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButton(box->buttons().front()), QMessageBox::Ok);
            QCOMPARE(box->layoutDirection(), Qt::LeftToRight);
            box->accept();
        });
        driver_->Control<QAction>(command)->trigger();
    }
    // The arrows go again, with no message.
    driver_->Control<QAction>("Arrows")->trigger();
    boxes << dialogsSeen_;
    dialogsSeen_.clear();
    return boxes;
}

// The window with Qt's translation and without it: the same texts in the same places.
void DialogLanguageTest::windowKeepsItsTexts() {
    const QList<QTranslator*> translations = qApp->findChildren<QTranslator*>();
    QVERIFY(EnglishDesktop() ||
            QCoreApplication::translate("QColorDialog", "Select Color") != kEnglishTitle);
    const QStringList translated = WindowAsShown();
    for (QTranslator* translation : translations) {
        QCoreApplication::removeTranslator(translation);
    }
    CloseWindow();
    OpenWindow();
    const QStringList untranslated = WindowAsShown();
    for (QTranslator* translation : translations) {
        QCoreApplication::installTranslator(translation);
    }
    QCOMPARE(translated, untranslated);
    QCOMPARE(untranslated.last(), QStringLiteral("Follow The Arrows"));
}

// In every language, and again after the language has changed, as when Qt hears that the
// desktop's has.
void DialogLanguageTest::windowStaysLeftToRight() {
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window_->layoutDirection(), Qt::LeftToRight);
        for (const QWidget* widget : window_->findChildren<QWidget*>()) {
            QVERIFY2(!widget->isRightToLeft(), qPrintable(widget->objectName()));
        }
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(qApp, &change);
    }
}

int main(int argc, char* argv[]) {
    const auto application = lumivane::StartApplication(argc, argv);
    DialogLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_language_test.moc"
