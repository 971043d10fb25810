// A push button whose caption wraps onto more lines when it is wider than the button, as narrow
// buttons such as "Open with MS Word" need.
#pragma once

#include <QPushButton>

namespace lexdraft::gui {

class Button : public QPushButton {
  Q_OBJECT
 public:
  Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace lexdraft::gui
