#include "startup.h"

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QSettings>
#include <QString>
#include <QtGlobal>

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

struct StartupMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::vector<StartupMessage> startupMessages;

// While the application starts, its messages wait here: a fatal one, which is what Qt sends
// when it can open no display, ends the program with one plain sentence instead; the rest go out
// as usual once the application has started.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("lumivane: no display could be opened; Lumivane needs a graphical desktop.\n",
                   stderr);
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
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lumivane.lumivane"));
    return application;
}

}  // namespace lumivane
