// lexdraft-preview-tool DRAWING [--output FILE.svg|.pdf|.png] [--compare ORIGINAL] [--json]
//                       [--codepage NAME] [--size PIXELS]
// Draws a drawing's model space; with an original, marks the changed texts and lists those that
// take more room than before.
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "preview/preview.h"
#include "preview/report.h"

using namespace lexdraft::preview;

namespace {

constexpr const char* kUsage =
    "usage: lexdraft-preview-tool DRAWING [--output FILE.svg|.pdf|.png] [--compare ORIGINAL] "
    "[--json] [--codepage NAME] [--size PIXELS]\n";

// Exit code 2 sets bad arguments apart from a failed run, which gives 1.
int usage(const std::string& problem) {
  std::cerr << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // No window is ever shown: without a display the offscreen platform does.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Has to follow the setting above, as Qt picks its platform during construction, and must exist
  // before fonts are used. Qt also removes the arguments it knows from argc and argv, so the loop
  // sees what is left.
  QGuiApplication app(argc, argv);

  PreviewRequest request;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it again.
    // It is taken even when it starts with a dash.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--output" || arg == "-o") {
      if (!value(request.output)) return usage("--output needs a file");
    } else if (arg == "--compare") {
      std::string original;
      if (!value(original)) return usage("--compare needs the original drawing");
      request.original = original;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--codepage") {
      if (!value(request.ansiCodePage)) return usage("--codepage needs a code page name");
    } else if (arg == "--size") {
      std::string size;
      if (!value(size)) return usage("--size needs a number of pixels");
      // atoi gives 0 for text without a leading number, which the range test then refuses; 800px
      // is read as 800.
      request.render.longSide = std::atoi(size.c_str());
      if (request.render.longSide < 16 || request.render.longSide > 30000) {
        return usage("--size is 16 to 30000 pixels");
      }
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage("unknown option " + arg);
    } else if (request.drawing.empty()) {
      // The first argument without a dash is the drawing, before or after the options; a second
      // one is an error.
      request.drawing = arg;
    } else {
      return usage("one drawing at a time");
    }
  }
  if (request.drawing.empty()) return usage("which drawing?");
  // Settled after the loop, since --output may follow the drawing.
  if (request.output.empty()) request.output = defaultOutputFor(request.drawing);

  try {
    // A steady clock does not jump when the system time is changed.
    auto start = std::chrono::steady_clock::now();
    PreviewResult result = runPreview(request);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Goes to the error stream, so standard output carries just the report and can be piped.
    std::fprintf(stderr, "%s: %zu items drawn in %.0f ms (extents %g,%g to %g,%g)\n",
                 request.output.c_str(), result.itemsDrawn, ms, result.extents.minX,
                 result.extents.minY, result.extents.maxX, result.extents.maxY);
    if (result.comparison) {
      ReportHeading heading{request.drawing, *result.original, request.output};
      std::cout << (json ? reportJson(heading, *result.comparison)
                         : reportText(heading, *result.comparison));
    } else if (json) {
      // The empty flagged list lets a reader of the JSON go through it without asking whether
      // there was a comparison. Without --json a plain drawing prints nothing on standard output.
      std::cout << "{\n  \"drawing\": " << jsonString(std::string_view(request.drawing))
                << ",\n  \"output\": " << jsonString(std::string_view(request.output))
                << ",\n  \"flagged\": []\n}\n";
    }
    return 0;
  } catch (const std::exception& e) {
    // A failure in the run ends as one message and exit code 1.
    std::cerr << e.what() << "\n";
    return 1;
  }
}
