// PreviewWindow: a drawing as the preview draws it, in a view that zooms and pans. A translated
// drawing stands beside its original (or one at a time, toggled), with the texts that take more
// room than their originals listed; a click on one centres the views on it. Closing it keeps the
// window for the next preview and lets its drawings go.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "preview/preview.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace lexdraft::gui {

class DrawingView;

class PreviewWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewWindow(QWidget* owner);

  // Shows what preparePreview made of the drawing.
  void showPreview(const std::string& drawing, preview::PreviewPictures pictures);

  DrawingView* drawingView;   // the drawing asked for: the translation when there is an original
  DrawingView* originalView;  // hidden when there is none
  QPushButton* fitButton;
  QPushButton* sideBySideButton;  // checked: both drawings; unchecked: one, swapped with swapButton
  QPushButton* swapButton;
  QLabel* summary;
  QListWidget* flaggedList;  // each entry holds its text's number (Qt::UserRole)

 signals:
  void left();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void arrangeViews();
  void goToFlagged(QListWidgetItem* item);
  void followFrom(DrawingView* leader);

  bool compared_ = false;
  bool originalShown_ = false;  // one at a time: the original is the one shown
  bool following_ = false;
};

}  // namespace lexdraft::gui
