// A window's place and size as lexdraft.ini keeps them: "left,top,width,height".
#pragma once

#include <QSize>
#include <optional>
#include <string>

class QWidget;

namespace lexdraft::gui {

// The window's place when it is neither maximized nor full screen.
std::string placementText(const QWidget& window);

// Gives the window a saved place, never smaller than `least` nor absurdly large. True when the
// window was put there; false when the text is of no use or the title bar would be off every
// screen, in which case only a usable size is taken and the caller places the window itself.
bool restoreWindowPlacement(QWidget& window, const std::optional<std::string>& saved, QSize least);

}  // namespace lexdraft::gui
