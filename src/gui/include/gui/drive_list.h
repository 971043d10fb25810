// The drive list of a file browser: the mounted file systems and the home folder.
#pragma once

#include <QComboBox>
#include <string>
#include <vector>

#include "shell/file_lists.h"

namespace lexdraft::gui {

class DriveList : public QComboBox {
  Q_OBJECT
 public:
  DriveList(std::vector<Drive> drives, QWidget* parent);

  const std::vector<Drive>& drives() const { return drives_; }
  int drive() const { return currentIndex(); }
  // Chooses a drive as the user would: a change notice follows when it differs.
  void setDrive(int index);
  // Shows the drive that holds a folder, without a change notice.
  void showDriveOf(const std::string& folder);

 signals:
  void driveChanged(int index);

 private:
  std::vector<Drive> drives_;
  int shown_ = -1;
};

}  // namespace lexdraft::gui
