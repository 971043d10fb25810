// The file list of a file browser: the files of its folder that match its pattern, several of
// which may be selected with Ctrl and Shift.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "commands/selection.h"

namespace lexdraft::gui {

class FileList : public QListWidget {
  Q_OBJECT
 public:
  FileList(std::string pattern, QWidget* parent);

  void setFolder(const std::string& folder);
  void setPattern(const std::string& pattern);
  const std::string& pattern() const { return pattern_; }
  // Reads the folder again.
  void refresh();
  // Selects exactly the entries of these names, scrolled into view; returns the names that are
  // not listed.
  std::vector<std::string> selectNames(const std::vector<std::string>& names);
  // The entries in list order with their selection, as the commands take them.
  std::vector<FileEntry> entries() const;

 private:
  std::string folder_;
  std::string pattern_;
};

}  // namespace lexdraft::gui
