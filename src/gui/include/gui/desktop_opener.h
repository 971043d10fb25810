// Hands documents and web pages to the desktop, which opens them with the program associated with
// them; the program does not wait and does not look at the result. Tests record the requests.
#pragma once

#include <QUrl>
#include <functional>

namespace lexdraft::gui {

class DesktopOpener {
 public:
  using Opener = std::function<void(const QUrl&)>;
  // Replaces the desktop (tests).
  void setOpener(Opener opener) { opener_ = std::move(opener); }
  void open(const QUrl& url);
  void openFile(const std::string& path);

 private:
  Opener opener_;
};

}  // namespace lexdraft::gui
