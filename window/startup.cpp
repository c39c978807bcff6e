#include "startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLatin1StringView>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageLogContext>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QTranslator>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lumivane {
namespace {

// Qt's colour dialog reads its custom colours from the user's Qt settings (QtProject.conf in
// the configuration folder) and writes them back whenever one was set. No file can ever be made
// inside /dev/null, so every write fails quietly and every read finds nothing.
void KeepNoSettings() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
}

// Qt's own translation, which speaks for what Qt draws: the colour dialog, the text area's menu,
// a message box's OK. The window's own texts are the program's, not Qt's, and stay as they are.
// Qt also takes the layout direction from it, and would turn a window laid out control by control
// from the left mirror-wise in Arabic or Hebrew: that one entry it leaves untranslated, so the
// direction stays left to right whenever Qt asks again.
class QtTranslation final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QGuiApplication") == 0 &&
            qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0) {
            return {};
        }
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

// Qt's translation for the first of the desktop's languages that Qt has one for, if any;
// Debian's qt6-translations-l10n brings them. It belongs to the application.
void LoadQtTranslation(QApplication& application) {
    auto* translation = new QtTranslation(&application);
    if (translation->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translation);
    }
}

struct StartupMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::vector<StartupMessage> startupMessages;

// The Debian package that brings each of Qt's platform plugins.
struct PluginPackage {
    QLatin1StringView plugin;
    const char* package;
};
constexpr std::array kPluginPackages = {
    PluginPackage{QLatin1StringView("wayland"), "qt6-wayland"},
    PluginPackage{QLatin1StringView("wayland-egl"), "qt6-wayland"},
    PluginPackage{QLatin1StringView("xcb"), "libqt6gui6"},
    PluginPackage{QLatin1StringView("offscreen"), "libqt6gui6"},
    PluginPackage{QLatin1StringView("minimal"), "libqt6gui6"},
    PluginPackage{QLatin1StringView("linuxfb"), "libqt6gui6"},
    PluginPackage{QLatin1StringView("vkkhrdisplay"), "libqt6gui6"},
    PluginPackage{QLatin1StringView("eglfs"), "libqt6opengl6"},
    PluginPackage{QLatin1StringView("minimalegl"), "libqt6opengl6"},
    PluginPackage{QLatin1StringView("vnc"), "qt6-qpa-plugins"},
};

// The one sentence the program ends with when the application cannot start, from what Qt said
// on the way there. A platform plugin that Qt cannot find is named, with the package that brings
// it; one that it found but could not start found no display to open; anything else is told in
// Qt's own words.
QString FailureSentence(const QString& fatal) {
    static const QRegularExpression kMissingPlugin(
        QStringLiteral(R"re(Could not find the Qt platform plugin "([^"]*)")re"));
    for (const StartupMessage& message : startupMessages) {
        const QRegularExpressionMatch match = kMissingPlugin.match(message.text);
        if (!match.hasMatch()) {
            continue;
        }
        const QString plugin = match.captured(1);
        for (const PluginPackage& known : kPluginPackages) {
            if (plugin == known.plugin) {
                return QStringLiteral(
                           "Qt's platform plugin \"%1\" is not installed; Debian's package %2 "
                           "brings it.")
                    .arg(plugin, QLatin1StringView(known.package));
            }
        }
        return QStringLiteral("Qt has no platform plugin \"%1\".").arg(plugin);
    }
    const bool noDisplay = std::ranges::any_of(startupMessages, [](const StartupMessage& message) {
        return message.text.contains(QLatin1StringView("even though it was found"));
    });
    if (noDisplay) {
        return QStringLiteral("no display could be opened; Lumivane needs a graphical desktop.");
    }
    return QStringLiteral("Qt could not start: %1").arg(fatal.section(u'\n', 0, 0).trimmed());
}

// While the application starts, its messages wait here: a fatal one ends the program with one
// plain sentence instead of Qt's abort after a page of plug-in details; the rest go out as usual
// once the application has started.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "lumivane: %s\n", qPrintable(FailureSentence(text)));
        std::_Exit(EXIT_FAILURE);
    }
    startupMessages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

void ReleaseStartupMessages(QtMessageHandler handler) {
    for (const StartupMessage& message : startupMessages) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        handler(message.type, context, message.text);
    }
    startupMessages.clear();
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    KeepNoSettings();
    const QtMessageHandler usualHandler = qInstallMessageHandler(HoldStartupMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(usualHandler);
    ReleaseStartupMessages(usualHandler);
    LoadQtTranslation(*application);
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lumivane.lumivane"));
    return application;
}

}  // namespace lumivane
