/*
 * Creates the application before the window, as widgets require, then runs the event loop.
 */
#include <QApplication>

#include "main_window.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    const auto application = lumivane::StartApplication(argc, argv);
    lumivane::MainWindow window;
    window.show();
    return QApplication::exec();
}
