// frmSetup: the Options dialog. Its check boxes are the live option flags of the commands; it is
// created hidden at start-up and lives until the program ends.
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace lexdraft::gui {

class CheckBox;

class frmSetup : public QDialog {
  Q_OBJECT
 public:
  explicit frmSetup(QWidget* owner);

  // Shows the dialog without blocking the main window; when it was hidden, first copies the four
  // saved flags so that Cancel can put them back.
  void showDialog();

  QGroupBox* Frame1;
  QGroupBox* Frame2;
  CheckBox* chkNumbers;
  CheckBox* chkMTEXT;
  CheckBox* chkDTEXT;
  CheckBox* chkOtros;
  CheckBox* chkLeader;
  QPushButton* cmdCancel;
  QPushButton* Command4;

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

  int numbers_ = 1, mtext_ = 1, dtext_ = 1, otros_ = 0;
};

}  // namespace lexdraft::gui
