// lexdraft-gui: the desktop program.
#include <QApplication>

#include "gui/main_window.h"
#include "platform_setup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lexdraft");
  // Declared after app, so the window is destroyed first, while the QApplication it needs still
  // exists.
  lexdraft::gui::MainWindow window(lexdraft::gui::platformSetup());
  window.show();
  return QApplication::exec();
}
