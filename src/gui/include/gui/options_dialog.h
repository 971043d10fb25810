// OptionsDialog: the Options dialog. Its check boxes are the live option flags of the commands; it
// is created hidden at start-up and lives until the program ends.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "commands/options.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lexdraft::gui {

class CheckBox;

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsDialog(QWidget* owner);

  // Shows the dialog without blocking the main window; when it was hidden, first copies the four
  // saved flags, the analysis flag, the code page and the translation file so that Cancel can put
  // them back.
  void showDialog();

  // The code page chosen for drawings up to AC1018, as a converter name; empty for "From the
  // drawing".
  std::string codePageName() const;
  // Chooses a code page by converter name; empty, or a name no converter has, chooses "From the
  // drawing".
  void setCodePageName(const std::string& name);

  // Puts the dialog where it was left last time ("left,top,width,height" from lexdraft.ini).
  void restorePlacement(const std::optional<std::string>& saved);
  // True once the dialog has a place of its own: shown in this run or put at its saved place.
  bool hasPlace() const { return placed_; }

  // What extraction writes for the translator.
  TranslationFile translationFile() const;
  void setTranslationFile(TranslationFile file);

  QGroupBox* wordCountFrame;
  QGroupBox* objectsFrame;
  CheckBox* ignoreWordsWithDigits;
  CheckBox* analysis;  // Count Words analyses; kept in lexdraft.ini
  CheckBox* mtext;
  CheckBox* dtext;
  CheckBox* otherObjects;
  CheckBox* leader;
  QGroupBox* codePageFrame;
  QLabel* codePageLabel;
  QComboBox* codePage;
  QLabel* translationFileLabel;
  QComboBox* translationFileChoice;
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

  bool placed_ = false;
  int ignoreWordsWithDigits_ = 1, analysis_ = 0, mtext_ = 1, dtext_ = 1, otherObjects_ = 0;
  std::string codePage_;
  TranslationFile translationFile_ = TranslationFile::TextPair;
};

}  // namespace lexdraft::gui
