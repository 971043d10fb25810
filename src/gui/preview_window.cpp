/*
 * Shows one drawing, or an original beside its translation with a list of the texts that now take
 * more room. showPreview() takes over the scenes and fills the views and the list, and
 * arrangeViews() then decides what is visible from compared_, originalShown_ and the side-by-side
 * button. Whatever changes one of these has to lead to arrangeViews(). A movement in one view is
 * passed to the other, and a click in the list moves the translation's view. Closing drops the
 * scenes, and showPreview() sets everything anew.
 */
#include "gui/preview_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>

#include "foundations/utf8.h"
#include "gui/drawing_view.h"

namespace lexdraft::gui {
namespace {

// Puts a text of several lines on one line, so that "A" above "B" reads "A / B" and the entry
// keeps its three-line form.
QString qt(std::u16string_view text) {
  return QString::fromStdU16String(std::u16string(text)).replace(u'\n', QStringLiteral(" / "));
}

QString fileName(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName();
}

// A text with handle 2F whose width grew by a ratio of 1.254 starts with "2F  width x1.25", with
// the original and the translation on the lines below.
QString flaggedEntry(const preview::FlaggedText& f) {
  QString ratio = QString::number(f.ratio, 'f', 2);
  QString measure = f.ratioOfLines ? QStringLiteral("lines") : QStringLiteral("width");
  QString handle = f.handle.empty() ? QStringLiteral("(no handle)") : qt(f.handle);
  // All five strings go into one arg() call, which fills the places in a single pass. In a chain
  // of calls, a "%1" inside a drawing's own text could be taken for a place to fill.
  return QStringLiteral("%1  %2 x%3\n%4\n%5")
      .arg(handle, measure, ratio, qt(f.original), qt(f.translation));
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("PreviewWindow");
  resize(1100, 700);

  fitButton = new QPushButton("&Fit", this);
  fitButton->setObjectName("fitButton");
  sideBySideButton = new QPushButton("&Side by Side", this);
  sideBySideButton->setObjectName("sideBySideButton");
  sideBySideButton->setCheckable(true);
  sideBySideButton->setChecked(true);
  swapButton = new QPushButton("Show &Original", this);
  swapButton->setObjectName("swapButton");
  summary = new QLabel(this);
  summary->setObjectName("summary");

  originalView = new DrawingView(this);
  originalView->setObjectName("originalView");
  drawingView = new DrawingView(this);
  drawingView->setObjectName("drawingView");
  flaggedList = new QListWidget(this);
  flaggedList->setObjectName("flaggedList");
  flaggedList->setWordWrap(true);

  auto* views = new QSplitter(Qt::Horizontal, this);
  views->addWidget(originalView);
  views->addWidget(drawingView);
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->addWidget(views);
  sides->addWidget(flaggedList);
  sides->setStretchFactor(0, 4);
  sides->setStretchFactor(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fitButton);
  buttons->addWidget(sideBySideButton);
  buttons->addWidget(swapButton);
  buttons->addWidget(summary, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(sides, 1);

  // Fits the original only when it is the one view shown; side by side, the translation's view is
  // fitted.
  connect(fitButton, &QPushButton::clicked, this, [this] {
    (originalShown_ && !sideBySideButton->isChecked() ? originalView : drawingView)->fitDrawing();
  });
  connect(sideBySideButton, &QPushButton::toggled, this, &PreviewWindow::arrangeViews);
  connect(swapButton, &QPushButton::clicked, this, [this] {
    originalShown_ = !originalShown_;
    arrangeViews();
  });
  connect(flaggedList, &QListWidget::itemClicked, this, &PreviewWindow::goToFlagged);
  connect(flaggedList, &QListWidget::itemActivated, this, &PreviewWindow::goToFlagged);
  // Both views show the same part of their drawings.
  connect(drawingView, &DrawingView::viewMoved, this, [this] { followFrom(drawingView); });
  connect(originalView, &DrawingView::viewMoved, this, [this] { followFrom(originalView); });
}

void PreviewWindow::showPreview(const std::string& drawing, preview::PreviewPictures pictures) {
  // A comparison needs both the result and the original's scene; with either missing, the drawing
  // is shown alone. This is settled before the scene is moved out below.
  compared_ = pictures.comparison.has_value() && pictures.originalScene.has_value();
  // Every new preview starts with the translation in front, whatever the last one showed.
  originalShown_ = false;
  setWindowTitle("Preview - " + fileName(drawing));
  flaggedList->clear();
  if (compared_) {
    const preview::Comparison& c = *pictures.comparison;
    summary->setText(QStringLiteral("%1 compared with %2: %3 texts, %4 changed (blue), %5 taking "
                                    "more room (red)")
                         .arg(fileName(drawing), fileName(*pictures.original))
                         .arg(c.texts)
                         .arg(c.changed)
                         .arg(c.flagged.size()));
    for (const preview::FlaggedText& f : c.flagged) {
      // Giving the list as parent adds the item to it and lets the list own it.
      auto* item = new QListWidgetItem(flaggedEntry(f), flaggedList);
      // goToFlagged() reads this id back to find the text in the translation's scene.
      item->setData(Qt::UserRole, f.textId);
    }
    originalView->setDrawing(std::make_shared<preview::Scene>(std::move(*pictures.originalScene)));
  } else {
    summary->setText(fileName(drawing));
  }
  drawingView->setDrawing(std::make_shared<preview::Scene>(std::move(pictures.drawing)));
  arrangeViews();
}

// Without a comparison only drawingView is shown. With one, either both views are shown or
// originalShown_ picks one, so there is no state with neither. For example, compared_ with the
// side-by-side button up and originalShown_ set shows just originalView.
void PreviewWindow::arrangeViews() {
  const bool both = compared_ && sideBySideButton->isChecked();
  sideBySideButton->setVisible(compared_);
  swapButton->setVisible(compared_);
  // With both views visible there is nothing to swap.
  swapButton->setEnabled(!both);
  swapButton->setText(originalShown_ ? "Show &Translation" : "Show &Original");
  flaggedList->setVisible(compared_);
  originalView->setVisible(compared_ && (both || originalShown_));
  drawingView->setVisible(!compared_ || both || !originalShown_);
}

// The ids in the list belong to the translation, so the area is looked up in drawingView's scene.
// Nothing happens when that view has no drawing.
void PreviewWindow::goToFlagged(QListWidgetItem* item) {
  if (!item || !drawingView->drawing()) return;
  auto textId = item->data(Qt::UserRole).value<std::uint32_t>();
  preview::Bounds area = preview::textBounds(*drawingView->drawing(), textId);
  if (!drawingView->isVisible()) {
    // drawingView is hidden by arrangeViews() only when the original is shown alone, so clearing
    // this flag brings it back before it is moved.
    originalShown_ = false;
    arrangeViews();
  }
  drawingView->showArea(area);
}

void PreviewWindow::followFrom(DrawingView* leader) {
  if (following_ || !compared_) return;
  // Moving the follower can make it report a move of its own, which would come back here; the flag
  // stops the two views from driving each other in a loop.
  following_ = true;
  (leader == drawingView ? originalView : drawingView)->follow(*leader);
  following_ = false;
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  // The window stays for the next preview; its drawings go.
  drawingView->clearDrawing();
  originalView->clearDrawing();
  flaggedList->clear();
  emit left();
  event->accept();
}

}  // namespace lexdraft::gui
