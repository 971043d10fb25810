// A check box whose value is 0 (unchecked), 1 (checked) or 2 (grayed). Only the program grays it;
// a click toggles between checked and unchecked. A caption wider than the box wraps.
#pragma once

#include <QCheckBox>

namespace lexdraft::gui {

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  CheckBox(const QString& caption, int value, QWidget* parent);
  int value() const;
  void setValue(int value);

 protected:
  void nextCheckState() override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace lexdraft::gui
