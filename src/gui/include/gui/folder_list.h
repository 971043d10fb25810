// The folder list of a file browser: the root, the folders down to the current one and its
// subfolders. Double-click or Enter opens a folder.
#pragma once

#include <QTreeWidget>
#include <string>

namespace lexdraft::gui {

class FolderList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit FolderList(QWidget* parent);

  // The current folder, without a trailing "/" except at the root.
  const std::string& path() const { return path_; }
  // Fails, leaving the list at its folder, when the folder cannot be shown. A change notice
  // follows success.
  bool setPath(const std::string& path);

 signals:
  void pathChanged();

 protected:
  // Rows are always open: no branch marks.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

 private:
  std::string path_;
};

}  // namespace lexdraft::gui
