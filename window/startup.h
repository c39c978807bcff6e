// What the program sets up before its window: the application, as the program needs it.
#pragma once

#include <QApplication>

#include <memory>

namespace lumivane {

// Makes the application. Where it cannot start, says why in one sentence (no display could be
// opened; Qt's platform plugin so-and-so is missing, and which package brings it) and ends the
// program with failure, instead of Qt's abort after a page of plug-in details. The program keeps
// nothing between runs, so Qt's own settings, where its colour dialog would keep the custom
// colours, are neither read nor written.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

}  // namespace lumivane
