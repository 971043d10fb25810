/*
 * Gathers the main window's start values from Qt's paths, the system locale and two build macros.
 * The folders come first because finding the settings and the drives takes them as input.
 */
#include "platform_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

#include "shell/ansi_code_page.h"

namespace lexdraft::gui {
namespace {

// Turns a Qt path into bytes in the encoding that Qt uses for file names.
std::string native(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

MainWindowSetup platformSetup() {
  MainWindowSetup setup;
  setup.programFolder = native(QCoreApplication::applicationDirPath());
  setup.homeFolder = native(QDir::homePath());
  std::string configFolder =
      native(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/lexdraft");
  setup.settings = settingsLocation(setup.programFolder, configFolder, setup.homeFolder);
  setup.drives = mountedDrives(setup.homeFolder);
  QLocale locale = QLocale::system();
  setup.ansiCodePage = ansiCodePageForLocale(locale.name().toStdString());
  QString grouping = locale.groupSeparator();
  // A locale without a separator gets a comma. Others are kept as UTF-8, so one character may take
  // several bytes; a no-break space takes two.
  setup.groupingSeparator = grouping.isEmpty() ? "," : grouping.toUtf8().toStdString();
  setup.homePage = LEXDRAFT_HOME_PAGE;
  setup.supportPage = LEXDRAFT_SUPPORT_PAGE;
  return setup;
}

}  // namespace lexdraft::gui
