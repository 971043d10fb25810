// The preview handed to lexdraft-preview, the program beside lexdraft that has Qt: lexdraft
// itself starts without Qt's libraries.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "preview_cli.h"

namespace lexdraft {

// Writes the parsed arguments out again as a command line and replaces this process with the other
// program. When that succeeds the function does not return, and the exit status is the other
// program's.
int runPreviewCommand(const PreviewArguments& args, ConsoleStreams streams) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string program = (self.parent_path() / "lexdraft-preview").string();
  std::vector<std::string> words = {program, "preview"};
  if (!args.output.empty()) words.insert(words.end(), {"--output", args.output});
  // The flag decides, not the text, so a value given as empty is passed on too.
  if (args.compareGiven) words.insert(words.end(), {"--compare", args.original});
  if (args.codepageGiven) words.insert(words.end(), {"--codepage", args.codepage});
  if (args.json) words.push_back("--json");
  // After "--" a drawing whose name begins with a dash is not read as an option.
  words.insert(words.end(), {"--", args.drawing});
  std::vector<char*> argv;
  // The pointers refer into words, which must not change from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // execv discards the memory of this process, and output still buffered would be lost with it.
  streams.out.flush();
  streams.err.flush();
  ::execv(program.c_str(), argv.data());
  // Reached only when execv failed, so errno still holds its cause when the message is built.
  streams.err << "lexdraft: cannot start " << program << ": " << std::strerror(errno) << "\n";
  return kExitFailed;
}

}  // namespace lexdraft
