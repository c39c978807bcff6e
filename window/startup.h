// What the program sets up once, before its window is made.
#pragma once

namespace lumivane {

// The program keeps nothing between runs. Qt's colour dialog would otherwise read and write its
// custom colours in the user's Qt settings file (QtProject.conf in the configuration folder);
// this points the user's Qt settings at a place that can neither be read nor created.
void KeepNoSettings();

}  // namespace lumivane
