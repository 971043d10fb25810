/*
 * Shows a folder within an indented tree and moves to another one through setPath, which
 * activating a row calls too. The new rows are read before the old ones are cleared, so a failure
 * leaves the tree and path_ alone.
 */
#include "gui/folder_list.h"

#include <QFile>
#include <QHeaderView>
#include <QStyle>

#include "shell/file_lists.h"

namespace lexdraft::gui {
namespace {

constexpr int kPathRole = Qt::UserRole;

}  // namespace

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(12);
  setUniformRowHeights(true);
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // The path is copied out first, because setPath clears the tree and deletes this item.
    setPath(item->data(0, kPathRole).toByteArray().toStdString());
  });
}

bool FolderList::setPath(const std::string& path) {
  std::string folder = normalFolderPath(path);
  if (!canShowFolder(folder)) return false;
  std::vector<FolderRow> rows;
  try {
    rows = folderRows(folder);
  } catch (const std::exception&) {
    return false;
  }
  clear();
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QTreeWidgetItem* parentItem = nullptr;
  QTreeWidgetItem* currentItem = nullptr;
  for (const FolderRow& row : rows) {
    // Open rows nest in one another and closed ones hang under the current folder, so a parent's
    // row has to come before its children's.
    QTreeWidgetItem* item = row.depth == 0
                                ? new QTreeWidgetItem(this)
                                : new QTreeWidgetItem(row.open ? parentItem : currentItem);
    item->setText(0, QFile::decodeName(QByteArray::fromStdString(row.name)));
    item->setData(0, kPathRole, QByteArray::fromStdString(row.path));
    item->setIcon(0, row.open ? openIcon : closedIcon);
    if (row.open) parentItem = item;
    if (row.current) currentItem = item;
  }
  expandAll();
  if (currentItem != nullptr) {
    setCurrentItem(currentItem);
    scrollToItem(currentItem, QAbstractItemView::PositionAtTop);
  }
  // Set before the signal, since receivers read path().
  path_ = folder;
  emit pathChanged();
  return true;
}

}  // namespace lexdraft::gui
