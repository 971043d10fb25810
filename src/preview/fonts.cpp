/*
 * Turns the font a text style names into an installed family Qt can draw with. The constructor
 * indexes the families present at that moment under normalised keys and picks a sans family, so
 * fonts installed later are not seen. A lookup tries the style's family name, then the font file's
 * base name, then the table of known file names, and ends at the sans family.
 */
#include "preview/fonts.h"

#include <QFontDatabase>

namespace lexdraft::preview {
namespace {

// "Segoe UI", "segoe-ui" and "SEGOE_UI" all give "segoeui". Index and lookups must both use this
// key. Where two families share one, the later insert replaces the earlier.
QString keyOf(const QString& name) {
  QString key;
  for (QChar c : name) {
    if (!c.isSpace() && c != u'-' && c != u'_') key.append(c.toLower());
  }
  return key;
}

// Font files of the usual Windows fonts whose names are not their families.
struct FileFamily {
  const char16_t* file;
  const char16_t* family;
};
constexpr FileFamily kKnownFiles[] = {
    {u"arial", u"Arial"},
    {u"arialbd", u"Arial"},
    {u"ariali", u"Arial"},
    {u"arialbi", u"Arial"},
    {u"arialn", u"Arial Narrow"},
    {u"times", u"Times New Roman"},
    {u"timesbd", u"Times New Roman"},
    {u"cour", u"Courier New"},
    {u"courbd", u"Courier New"},
    {u"consola", u"Consolas"},
    {u"calibri", u"Calibri"},
    {u"cambria", u"Cambria"},
    {u"tahoma", u"Tahoma"},
    {u"verdana", u"Verdana"},
    {u"segoeui", u"Segoe UI"},
    {u"simsun", u"SimSun"},
    {u"simhei", u"SimHei"},
    {u"msyh", u"Microsoft YaHei"},
    {u"msgothic", u"MS Gothic"},
    {u"msmincho", u"MS Mincho"},
    {u"meiryo", u"Meiryo"},
    {u"malgun", u"Malgun Gothic"},
    {u"gulim", u"Gulim"},
    {u"batang", u"Batang"},
    {u"mingliu", u"MingLiU"},
    {u"isocpeur", u"ISOCPEUR"},
    {u"isocp", u"ISOCPEUR"},
    {u"gothic", u"Century Gothic"},
    {u"dejavusans", u"DejaVu Sans"},
};

// Sans families tried in turn for SHX fonts and missing fonts.
constexpr const char16_t* kSansFamilies[] = {u"DejaVu Sans", u"Liberation Sans", u"Noto Sans",
                                             u"Arial", u"Helvetica"};

QString baseName(const QString& file) {
  // Cuts at both separators on any platform, as a drawing may carry a Windows path:
  // "C:\Fonts\arial.ttf" gives "arial". A name whose only dot comes first stays whole.
  QString name = file.section(u'/', -1).section(u'\\', -1);
  int dot = name.lastIndexOf(u'.');
  return dot > 0 ? name.left(dot) : name;
}

bool isShapeFont(const QString& file) {
  return file.endsWith(u".shx", Qt::CaseInsensitive) || file.endsWith(u".shp", Qt::CaseInsensitive);
}

}  // namespace

FontChooser::FontChooser() {
  for (const QString& f : QFontDatabase::families()) families_.insert(keyOf(f), f);
  for (const char16_t* candidate : kSansFamilies) {
    sans_ = installed(QString::fromUtf16(candidate));
    if (!sans_.isEmpty()) break;
  }
  if (sans_.isEmpty()) sans_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString FontChooser::installed(const QString& name) const {
  // An unknown key gives an empty string, which callers test for to move on to their next choice.
  return families_.value(keyOf(name));
}

QString FontChooser::family(std::u16string_view fontFile, std::u16string_view familyName) const {
  if (!familyName.empty()) {
    QString found = installed(QString::fromStdU16String(std::u16string(familyName)));
    if (!found.isEmpty()) return found;
  }
  QString file = QString::fromStdU16String(std::u16string(fontFile)).trimmed();
  if (file.isEmpty() || isShapeFont(file)) return sans_;
  QString base = baseName(file);
  QString found = installed(base);
  if (!found.isEmpty()) return found;
  QString key = keyOf(base);
  for (const FileFamily& known : kKnownFiles) {
    if (key == QString::fromUtf16(known.file)) {
      // A match counts only if its family is installed; otherwise the search ends at the sans.
      // "arialbd.ttf" is no family name itself, so the table leads it to "Arial"; the boldness in
      // the file name is not passed on.
      found = installed(QString::fromUtf16(known.family));
      if (!found.isEmpty()) return found;
    }
  }
  return sans_;
}

QString FontChooser::familyForStyle(const TextStyle* style) const {
  if (!style) return sans_;
  return family(style->fontFile, style->fontFamily);
}

QFont FontChooser::designFont(const QString& family, bool bold, bool italic) {
  QFont font(family);
  font.setPixelSize(static_cast<int>(kDesignPixelSize));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
  font.setKerning(true);
  // Otherwise a family's condensed face may be picked.
  font.setStretch(QFont::Unstretched);
  if (bold) font.setBold(true);
  if (italic) font.setItalic(true);
  return font;
}

}  // namespace lexdraft::preview
