/*
 * Fills a combo box with drives and keeps in shown_ the index last dealt with, so that
 * driveChanged goes out when setDrive arrives at another drive.
 */
#include "gui/drive_list.h"

#include <QFile>
#include <QSignalBlocker>

namespace lexdraft::gui {

DriveList::DriveList(std::vector<Drive> drives, QWidget* parent)
    : QComboBox(parent), drives_(std::move(drives)) {
  for (const Drive& drive : drives_)
    addItem(QFile::decodeName(QByteArray::fromStdString(drive.label)));
  shown_ = currentIndex();
  connect(this, &QComboBox::activated, this, &DriveList::setDrive);
}

void DriveList::setDrive(int index) {
  {
    QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  // After a user's choice the box has already moved, so shown_ holds the old index.
  if (index == shown_) return;
  shown_ = index;
  emit driveChanged(index);
}

void DriveList::showDriveOf(const std::string& folder) {
  QSignalBlocker quiet(this);
  shown_ = driveOf(folder, drives_);
  setCurrentIndex(shown_);
}

}  // namespace lexdraft::gui
