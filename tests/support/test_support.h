// Shared helpers for the tests: a recording user interface, temporary folders, file access.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/user_interface.h"

namespace lexdraft::testing {

// Records everything a command does to the user; answers questions from a script.
class RecordingInterface : public UserInterface {
 public:
  std::string log;
  bool statusVisible = false;
  bool closeButtonVisible = false;
  std::vector<Message> questions;
  std::vector<Message> messages;
  std::vector<Answer> answers;   // answered in order; Yes when exhausted
  std::vector<Answer> defaults;  // the default answer of each question
  int repaints = 0;
  int textListRefreshes = 0;

  void replaceLog(std::string_view text) override { log = std::string(text); }
  void appendLog(std::string_view text) override { log += text; }
  void showStatusWindow() override { statusVisible = true; }
  void hideStatusWindow() override { statusVisible = false; }
  void repaintStatusWindow() override { ++repaints; }
  void setCloseButtonVisible(bool visible) override { closeButtonVisible = visible; }
  Answer askYesNo(const Message& question, Answer defaultAnswer) override;
  void showMessage(const Message& message) override { messages.push_back(message); }
  void refreshTextFileList() override { ++textListRefreshes; }
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The UTF-8 path of a name in the folder, with the system's separators ("\" on Windows), as
  // the commands join folders and names.
  std::string file(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// UTF-16LE bytes of UTF-8 text, with or without the byte-order mark.
std::string utf16le(const std::string& utf8, bool withBom = true);
// UTF-8 text of UTF-16LE bytes that start with the byte-order mark.
std::string fromUtf16le(const std::string& bytes);

// Lines joined with CR LF after each.
std::string crlfLines(const std::vector<std::string>& lines);

// What one in-process run of the command-line program gave.
struct CliRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs "lexdraft" with the arguments in-process; input is what the user types. outIsTerminal:
// standard output is the terminal's screen.
CliRun runLexdraft(std::vector<std::string> arguments, bool interactive = false,
                   const std::string& input = "", bool outIsTerminal = false);

// Sets an environment variable for the life of the object and then puts back what was there, so
// one test's locale never reaches the next.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Path of a drawing of the shared corpus (relative to the corpus folder).
std::string corpusFile(const std::string& relative);
bool corpusAvailable();

// The Windows build: its file names cannot hold quotes, tabs or the other characters Windows
// forbids, and it makes no symbolic links (wine has none; Windows only with a privilege).
#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// A path written with "/" in the form the commands make it: with "\" on Windows.
std::string nativePath(std::string path);

// The text as a JSON string value writes it: backslashes (Windows' separators) and quotes escaped.
std::string inJson(const std::string& text);

// Whether the preview writes SVG: the Windows build goes without Qt's SVG module where Debian has
// no source of it.
#ifdef LEXDRAFT_PREVIEW_SVG
inline constexpr bool kPreviewWritesSvg = true;
#else
inline constexpr bool kPreviewWritesSvg = false;
#endif

// The line end of the programs' standard output: the C runtime writes CR LF on Windows.
inline constexpr const char* kOutputLineEnd = kOnWindows ? "\r\n" : "\n";

}  // namespace lexdraft::testing
