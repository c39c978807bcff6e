#include <QApplication>

#include "window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    lumivane::MainWindow window;
    window.show();
    return QApplication::exec();
}
