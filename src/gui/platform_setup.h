// What the main window takes from this machine: the program's folder, where the settings file
// lives, the drives, the user's language and digit grouping, the web addresses of the build.
#pragma once

#include "gui/main_window.h"

namespace lexdraft::gui {

// Needs a running QApplication.
MainWindowSetup platformSetup();

}  // namespace lexdraft::gui
