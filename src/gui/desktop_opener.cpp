/*
 * Sends URLs to opener_ when one is set, otherwise to the desktop; file paths take the same route.
 */
#include "gui/desktop_opener.h"

#include <QDesktopServices>
#include <QFile>

namespace lexdraft::gui {

void DesktopOpener::open(const QUrl& url) {
  if (opener_)
    opener_(url);
  else
    QDesktopServices::openUrl(url);
}

void DesktopOpener::openFile(const std::string& path) {
  open(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

}  // namespace lexdraft::gui
