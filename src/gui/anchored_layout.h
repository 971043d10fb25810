// A layout for windows drawn at a design size. Every widget keeps its design place at that size;
// beyond it, each of its four edges follows a share of the growth, so that lists grow with the
// window while buttons keep their size and their place beside them. The design size is the least
// size of the window.
#pragma once

#include <QLayout>
#include <QRect>
#include <vector>

namespace lexdraft::gui {

// Shares of the growth, 0 to 1, that each edge of a widget moves by: left and right of the extra
// width, top and bottom of the extra height. {0, 0, 1, 1} grows with the window; {1, 1, 1, 1}
// keeps to the bottom right corner.
struct Edges {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

class AnchoredLayout : public QLayout {
 public:
  AnchoredLayout(QWidget* owner, QSize designSize);
  ~AnchoredLayout() override;

  // The widget's present geometry is its design place.
  void add(QWidget* widget, Edges edges);

  QSize sizeHint() const override { return design_; }
  QSize minimumSize() const override { return design_; }
  void setGeometry(const QRect& area) override;
  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return static_cast<int>(items_.size()); }

 private:
  struct Anchored {
    QLayoutItem* item;
    QRect design;
    Edges edges;
  };
  QSize design_;
  std::vector<Anchored> items_;
};

// Where a widget designed at `design` goes when the window is `grownBy` beyond its design size.
QRect anchoredPlace(QRect design, Edges edges, QSize grownBy);

}  // namespace lexdraft::gui
