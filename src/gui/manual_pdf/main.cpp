// Turns the user's manual (Markdown) into the PDF that Help > Documentation opens.
// Usage: lexdraft_manual_pdf MANUAL.md OUTPUT.pdf
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The width of the text on an A4 page with the document's own 2 cm margins, in the 96-DPI pixels
// that image sizes are given in.
constexpr qreal kTextWidth = 620;

// Pictures wider than the text are scaled down to its width.
void fitPictures(QTextDocument& document, const QDir& folder) {
  std::vector<std::pair<QTextFragment, QTextImageFormat>> pictures;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      if (fragment.charFormat().isImageFormat())
        pictures.emplace_back(fragment, fragment.charFormat().toImageFormat());
    }
  }
  QTextCursor cursor(&document);
  for (auto& [fragment, format] : pictures) {
    QImage picture(folder.filePath(format.name()));
    if (picture.isNull()) {
      std::fprintf(stderr, "warning: picture %s not found\n", qPrintable(format.name()));
      continue;
    }
    qreal width = std::min<qreal>(picture.width(), kTextWidth);
    format.setWidth(width);
    format.setHeight(picture.height() * width / picture.width());
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
}

}  // namespace

int main(int argc, char** argv) {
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
  QFileInfo manual(source);
  QTextDocument document;
  // Pictures are found beside the manual.
  QUrl manualUrl = QUrl::fromLocalFile(manual.absoluteFilePath());
  document.setBaseUrl(manualUrl);
  document.setMetaInformation(QTextDocument::DocumentUrl, manualUrl.toString());
  QFont font("DejaVu Sans");
  font.setPointSizeF(10);
  document.setDefaultFont(font);
  document.setMarkdown(QString::fromUtf8(source.readAll()));
  fitPictures(document, manual.absoluteDir());

  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setTitle("Lexdraft user's manual");
  writer.setCreator("Lexdraft");
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(300);
  document.print(&writer);
  return 0;
}
