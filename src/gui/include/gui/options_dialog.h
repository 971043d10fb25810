// OptionsDialog: the Options dialog. Its check boxes are the live option flags of the commands; it
// is created hidden at start-up and lives until the program ends.
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace lexdraft::gui {

class CheckBox;

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsDialog(QWidget* owner);

  // Shows the dialog without blocking the main window; when it was hidden, first copies the four
  // saved flags so that Cancel can put them back.
  void showDialog();

  QGroupBox* wordCountFrame;
  QGroupBox* objectsFrame;
  CheckBox* ignoreWordsWithDigits;
  CheckBox* mtext;
  CheckBox* dtext;
  CheckBox* otherObjects;
  CheckBox* leader;
  QPushButton* cancelButton;
  QPushButton* applyButton;

 signals:
  // "Apply Changes" was pressed: the settings file is to be written.
  void applied();
  // The dialog was left; the main window comes to the front.
  void left();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override { cancel(); }

 private:
  void apply();
  void cancel();

  int ignoreWordsWithDigits_ = 1, mtext_ = 1, dtext_ = 1, otherObjects_ = 0;
};

}  // namespace lexdraft::gui
