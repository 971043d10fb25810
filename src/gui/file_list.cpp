/*
 * Lists the files of one folder that match a pattern and exchanges selections with its callers by
 * name. Setting the folder or the pattern reads the folder again at once, which rebuilds the items
 * and drops the selection. Each item keeps the bytes of its file name beside the displayed text,
 * and selectNames and entries work from those bytes.
 */
#include "gui/file_list.h"

#include <QFile>
#include <algorithm>

#include "shell/file_lists.h"

namespace lexdraft::gui {
namespace {

constexpr int kNameRole = Qt::UserRole;

}  // namespace

FileList::FileList(std::string pattern, QWidget* parent)
    : QListWidget(parent), pattern_(std::move(pattern)) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Each entry as wide as its name: a long name scrolls rather than being cut.
  setTextElideMode(Qt::ElideNone);
}

void FileList::setFolder(const std::string& folder) {
  folder_ = folder;
  refresh();
}

void FileList::setPattern(const std::string& pattern) {
  pattern_ = pattern;
  refresh();
}

void FileList::refresh() {
  std::vector<std::string> names;
  try {
    // With no folder set yet, names stays empty and the list is merely cleared.
    if (!folder_.empty()) names = listMatchingFiles(folder_, pattern_);
  } catch (const std::exception&) {
    // A folder that went away lists nothing.
  }
  clear();
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(QFile::decodeName(QByteArray::fromStdString(name)), this);
    item->setData(kNameRole, QByteArray::fromStdString(name));
  }
}

std::vector<std::string> FileList::selectNames(const std::vector<std::string>& names) {
  std::vector<std::string> missing = names;
  clearSelection();
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* entry = item(i);
    auto found = std::find(missing.begin(), missing.end(),
                           entry->data(kNameRole).toByteArray().toStdString());
    if (found == missing.end()) continue;
    // One match uses up one name, so a name given twice but listed once comes back as missing.
    missing.erase(found);
    entry->setSelected(true);
    if (first == nullptr) {
      first = entry;
      // NoUpdate moves the current item without disturbing the selection built up here.
      setCurrentItem(entry, QItemSelectionModel::NoUpdate);
    }
  }
  if (first != nullptr) scrollToItem(first);
  return missing;
}

std::vector<FileEntry> FileList::entries() const {
  std::vector<FileEntry> result;
  result.reserve(count());
  for (int i = 0; i < count(); ++i) {
    const QListWidgetItem* entry = item(i);
    result.push_back(
        FileEntry{entry->data(kNameRole).toByteArray().toStdString(), entry->isSelected()});
  }
  return result;
}

}  // namespace lexdraft::gui
