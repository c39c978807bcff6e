#include <QApplication>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "window/main_window.h"
#include "window/startup.h"

namespace {

struct StartupMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::vector<StartupMessage> startupMessages;

// Qt aborts when it can open no display, after a page of plug-in details. While the
// application starts, its messages wait here: a fatal one ends the program with one plain
// sentence instead; the rest go out as usual once it has started.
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

int main(int argc, char* argv[]) {
    lumivane::KeepNoSettings();
    const QtMessageHandler usualHandler = qInstallMessageHandler(HoldStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(usualHandler);
    ReleaseStartupMessages(usualHandler);

    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lumivane.lumivane"));
    lumivane::MainWindow window;
    window.show();
    return QApplication::exec();
}
