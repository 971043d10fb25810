// AboutBox: the About box. Created at its first showing and kept when hidden with OK; its close
// box discards it, so the next showing builds the text afresh.
#pragma once

#include <QDialog>
#include <QLabel>

class QPlainTextEdit;
class QPushButton;

namespace lexdraft::gui {

// A label that reacts to a click, drawn as a link.
class ClickableLabel : public QLabel {
  Q_OBJECT
 public:
  ClickableLabel(const QString& caption, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  // text: the whole text of description.
  AboutBox(const QString& text, QWidget* owner);

  QPlainTextEdit* description;
  ClickableLabel* homePageLink;
  ClickableLabel* supportLink;
  QPushButton* okButton;

 signals:
  void homePageClicked();
  void supportPageClicked();
  void left();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace lexdraft::gui
