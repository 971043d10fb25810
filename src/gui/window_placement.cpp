/*
 * Turns a window's place into text and back. Reading is strict about the form, then limits the
 * size and checks that the title bar can be reached, since the screens may have changed since the
 * text was written.
 */
#include "window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace lexdraft::gui {
namespace {

// Takes exactly four whole numbers, with spaces around them allowed: "10, 20,800,600" is read,
// "10,20,800" is not. The caller checks the sizes.
std::optional<QRect> parsePlacement(const std::string& value) {
  const QStringList parts = QString::fromStdString(value).split(',');
  if (parts.size() != 4) return std::nullopt;
  int numbers[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    numbers[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// True when the top of the window, where its title bar is, lies on a screen far enough to be
// taken and moved.
bool titleBarOnScreen(const QRect& window) {
  const QRect titleBar(window.x(), window.y(), window.width(), 32);
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect seen = titleBar.intersected(screen->availableGeometry());
    // The part seen must lie on one screen. A 750 wide window at -700 shows 50 pixels of a screen
    // that starts at 0, too few.
    if (seen.width() >= 64 && seen.height() >= 16) return true;
  }
  return false;
}

}  // namespace

std::string placementText(const QWidget& window) {
  // A maximized window gives the place it would return to, not the one that fills the screen.
  const QRect place =
      window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
  return QString("%1,%2,%3,%4")
      .arg(place.x())
      .arg(place.y())
      .arg(place.width())
      .arg(place.height())
      .toStdString();
}

bool restoreWindowPlacement(QWidget& window, const std::optional<std::string>& saved, QSize least) {
  std::optional<QRect> place = saved ? parsePlacement(*saved) : std::nullopt;
  if (!place || place->width() <= 0 || place->height() <= 0) return false;
  constexpr int kLargest = 16384;
  // The upper limit is applied last, so it wins over `least`.
  place->setSize(place->size().expandedTo(least).boundedTo({kLargest, kLargest}));
  if (!titleBarOnScreen(*place)) {
    window.resize(place->size());
    return false;
  }
  window.setGeometry(*place);
  return true;
}

}  // namespace lexdraft::gui
