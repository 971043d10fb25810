// The preview drawn in this process, with Qt: in lexdraft-preview, and in the tests that run
// the command line in-process.
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <ostream>

#include "foundations/error.h"
#include "preview/preview.h"
#include "preview_cli.h"

namespace lexdraft {
namespace {

// Texts are laid out with Qt's fonts, which need an application; the command line shows no
// window, so it runs on a platform without windows (LEXDRAFT_HEADLESS_QT_PLATFORM, the build's
// choice). Only this command starts Qt. Qt's own notes (a missing runtime folder, font lookups)
// are not for the command's reader and are dropped.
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
  char platform_[sizeof(LEXDRAFT_HEADLESS_QT_PLATFORM)] = LEXDRAFT_HEADLESS_QT_PLATFORM;
  int argc_ = 3;
  char* argv_[4] = {program_, platformOption_, platform_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace

int runPreviewCommand(const PreviewArguments& args, ConsoleStreams streams) {
  preview::PreviewRequest request;
  request.drawing = args.drawing;
  request.output = args.output;
  if (args.compareGiven) request.original = args.original;
  if (args.codepageGiven) request.codePage = args.codepage;
  request.report = args.json ? preview::ReportFormat::Json : preview::ReportFormat::Text;
  OffscreenApplication qt;
  try {
    streams.out << preview::runPreview(request).report;
    return kExitDone;
  } catch (const Error& e) {
    streams.err << "lexdraft: " << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace lexdraft
