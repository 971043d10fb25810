#include "preview_cli.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <ostream>

#include "foundations/code_page.h"
#include "foundations/error.h"
#include "preview/preview.h"

namespace lexdraft {
namespace {

struct PreviewArguments {
  std::string drawing;
  std::string output;
  std::string original;
  std::string codepage;
  bool json = false;
};

// Texts are laid out with Qt's fonts, which need an application; the command line shows no
// window, so it runs on the offscreen platform. Only this command starts Qt. Qt's own notes
// (a missing runtime folder, font lookups) are not for the command's reader and are dropped.
class OffscreenApplication {
 public:
  OffscreenApplication() : previousHandler_(qInstallMessageHandler(dropNotes)) {
    if (QCoreApplication::instance() == nullptr) {
      app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
  }
  ~OffscreenApplication() {
    app_.reset();
    qInstallMessageHandler(previousHandler_);
  }
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

 private:
  static void dropNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  }

  QtMessageHandler previousHandler_;
  char program_[9] = "lexdraft";
  char platformOption_[10] = "-platform";
  char platform_[10] = "offscreen";
  int argc_ = 3;
  char* argv_[4] = {program_, platformOption_, platform_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace

std::function<int(ConsoleStreams)> addPreviewCommand(CLI::App& app) {
  auto args = std::make_shared<PreviewArguments>();
  CLI::App* cmd = app.add_subcommand(
      "preview",
      "Draw a drawing's model space to SVG, PDF or PNG; a translated drawing is compared with its "
      "original and the texts that take more room are marked and listed");
  cmd->add_option("--output,-o", args->output,
                  "FILE.svg, FILE.pdf or FILE.png (default NAME-preview.png beside the drawing)")
      ->check([](const std::string& path) {
        return preview::outputFormatFor(path) ? std::string()
                                              : std::string(
                                                    "the preview is written as .svg, "
                                                    ".pdf or .png");
      });
  CLI::Option* compare =
      cmd->add_option("--compare", args->original,
                      "The original drawing (default NAME.dxf beside a NAME-trans.dxf)");
  cmd->add_flag("--json", args->json, "Print the report as one JSON object");
  CLI::Option* codepage = cmd->add_option(
      "--codepage", args->codepage,
      "Read drawings up to AC1018 in this code page, whatever they name (default: the code page "
      "they name, else windows-1252)");
  cmd->add_option("DRAWING", args->drawing, "ASCII DXF drawing")->required();
  return [args, compare, codepage](ConsoleStreams streams) {
    preview::PreviewRequest request;
    request.drawing = args->drawing;
    request.output = args->output;
    if (compare->count() > 0) request.original = args->original;
    if (codepage->count() > 0) {
      try {
        CodePage::open(args->codepage);
      } catch (const Error& e) {
        throw CLI::ValidationError("--codepage", e.cause());
      }
      request.codePage = args->codepage;
    }
    request.report = args->json ? preview::ReportFormat::Json : preview::ReportFormat::Text;
    OffscreenApplication qt;
    try {
      streams.out << preview::runPreview(request).report;
      return kExitDone;
    } catch (const Error& e) {
      streams.err << "lexdraft: " << e.what() << "\n";
      return kExitFailed;
    }
  };
}

}  // namespace lexdraft
