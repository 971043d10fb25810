/*
 * Gives tests a folder to work in and a way to run the program without starting a process. TempDir
 * supplies paths, writeFile and readFile move unchanged bytes through them, and runLexdraft feeds
 * runCli from strings and collects both outputs. Because that run shares the test's process, a
 * ScopedEnvironment alive around it applies to it too.
 */
#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "cli/cli.h"
#include "foundations/platform.h"
#include "foundations/utf8.h"

namespace lexdraft::testing {

Answer RecordingInterface::askYesNo(const Message& question, Answer defaultAnswer) {
  // The questions recorded so far index the next answer, so this must come before the push_back.
  // With answers {No}, the first question gets No and the second Yes.
  Answer answer = questions.size() < answers.size() ? answers[questions.size()] : Answer::Yes;
  questions.push_back(question);
  defaults.push_back(defaultAnswer);
  return answer;
}

TempDir::TempDir() {
  std::random_device entropy;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("lexdraft-test-" + std::to_string(entropy()));
    // False means the name already exists, so another number is tried; other failures throw and
    // end the loop.
    if (std::filesystem::create_directory(path_)) break;
  }
}

std::string TempDir::file(const std::string& name) const {
  return platform::toUtf8((path_ / platform::fromUtf8(name)).make_preferred());
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may take permissions away; give them back so everything can be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
  // Binary mode keeps CR LF pairs as they are on Windows, so tests can compare exact bytes.
  std::ifstream in(platform::fromUtf8(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(platform::fromUtf8(path), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string utf16le(const std::string& utf8, bool withBom) {
  std::u16string text = decodeUtf8(utf8);
  std::string bytes = withBom ? std::string("\xFF\xFE") : std::string();
  for (char16_t u : text) {
    // Low byte first: U+56FE becomes FE 56.
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

std::string fromUtf16le(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE")
    throw std::runtime_error("no UTF-16LE byte-order mark");
  std::u16string text;
  // Starts behind the two mark bytes; a lone byte at the end is dropped. Without the unsigned
  // casts, a byte from 0x80 up could be sign-extended and spoil the high half of the unit.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  return encodeUtf8(text);
}

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

CliRun runLexdraft(std::vector<std::string> arguments, bool interactive, const std::string& input,
                   bool outIsTerminal) {
  arguments.insert(arguments.begin(), "lexdraft");
  std::vector<const char*> argv;
  // These pointers lead into the strings of arguments, which must not change from here until
  // runCli returns.
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  std::ostringstream out, err;
  std::istringstream in(input);
  int status = runCli(static_cast<int>(argv.size()), argv.data(),
                      {out, err, in, interactive, outIsTerminal});
  return {status, out.str(), err.str()};
}

std::string corpusFile(const std::string& relative) {
  return platform::toUtf8((std::filesystem::path(LEXDRAFT_CORPUS) / relative).make_preferred());
}

std::string inJson(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string nativePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = platform::kNativeSeparator;
  return path;
}

bool corpusAvailable() {
  return std::filesystem::is_directory(LEXDRAFT_CORPUS);
}

namespace {

// setenv and unsetenv; Windows has _putenv_s, where an empty value removes the variable.
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value ? value : "");
#else
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  // Copied before the change, because setting the variable may invalidate the pointer getenv
  // returned.
  if (const char* old = std::getenv(name)) previous_ = old;
  setVariable(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
  // A variable that was not set before is passed as null and so removed, rather than left behind
  // empty.
  setVariable(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

}  // namespace lexdraft::testing
