// Turns the user's manual (Markdown) into the PDF that Help > Documentation opens.
// Usage: lexdraft_manual_pdf MANUAL.md OUTPUT.pdf
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

// Exits with 2 on a wrong number of arguments and with 1 when the manual cannot be opened.
int main(int argc, char** argv) {
  // Qt's fonts and text layout need the application object, so it comes before the document.
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MANUAL.md OUTPUT.pdf\n", argv[0]);
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(source.errorString()));
    return 1;
  }
  // The base URL must end in a slash, or relative picture names would resolve against the parent
  // folder.
  QTextDocument document;
  // Pictures are found beside the manual.
  document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absolutePath() + "/"));
  QFont font("DejaVu Sans");
  font.setPointSizeF(10);
  document.setDefaultFont(font);
  document.setMarkdown(QString::fromUtf8(source.readAll()));

  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setTitle("Lexdraft user's manual");
  writer.setCreator("Lexdraft");
  // Page size, margins and resolution must stand before print, which lays the text out for them.
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
  writer.setResolution(300);
  document.print(&writer);
  return 0;
}
