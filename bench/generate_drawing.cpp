// Writes large ASCII DXF drawings shaped like those a current CAD program saves, for the
// benchmarks: mostly geometry, with texts, multiline texts (inline codes, "\U+" escapes, group-3
// chunks), multileaders, block references with attributes and dimensions, in several scripts.
// The same options give the same bytes on every run.
//
//   generate_drawing --flavour ac1015|ac1027 --size-mb N --out FILE [--seed S]
//                    [--kind mixed|text-heavy]
//
// text-heavy: lines, three of every four with a TEXT or an MTEXT beside them, a tenth of the
// MTEXTs notes of 1 to 2 KB in group-3 chunks; Latin, accented, Cyrillic, Greek and CJK text.
// ac1015 writes windows-1252 bytes (characters outside it as "\U+" escapes, as such drawings
// hold them); ac1027 writes UTF-8. Lines end with CR LF. One MB is 1,000,000 bytes.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Decides how texts are encoded and which header variables and groups are written.
enum class Flavour { Ac1015, Ac1027 };

// splitmix64: tiny, and the same sequence on every platform (unlike std distributions).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // Each draw adds a fixed step to the state and mixes a copy of it. The unsigned overflow is well
  // defined and part of the method.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1; n must not be 0, as it is the divisor.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
  // Both ends are included: between(0, 3) calls below(4) and gives 0, 1, 2 or 3. hi must not be
  // less than lo.
  int between(int lo, int hi) { return lo + static_cast<int>(below(hi - lo + 1)); }
  // chance(30) holds for the draws 0 to 29 out of 0 to 99, so 0 never holds and 100 always does.
  bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }
  // The shift leaves 53 bits, which a double holds exactly, and the divisor is 2 to the power 53.
  // The fraction is therefore at least 0 and below 1.
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(next() >> 11) / 9007199254740992.0);
  }
  // The list must not be empty. The result refers to the element in the list, not to a copy.
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[below(static_cast<std::uint32_t>(items.size()))];
  }

 private:
  // One state serves the whole drawing, so an added or removed draw changes what is generated
  // after it.
  std::uint64_t state_;
};

// ---- Text in the drawing's encoding -------------------------------------------------------

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  // The index must stand on the first byte of a character, with the whole character present in
  // valid UTF-8.
  auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  // The mask strips the length bits of the first byte: 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes. For "é", C3 A9, the first byte gives 3 and the next step (3 << 6) | 0x29 =
  // 0xE9.
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  // Moves the caller's index to the next character, which is what advances the loop in encodeFor.
  i += 1 + extra;
  return cp;
}

// The windows-1252 byte of a character, 0 when the code page lacks it.
unsigned char windows1252Byte(char32_t cp) {
  // In these two ranges the byte equals the code point. The rest of the code page, 0x80 to 0x9F,
  // needs the table.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  // 27 entries for 32 positions, because the code page leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D
  // undefined.
  static constexpr std::array<std::pair<char32_t, unsigned char>, 27> kHigh{{
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
      {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
      {0x017E, 0x9E}, {0x0178, 0x9F},
  }};
  for (auto [c, byte] : kHigh)
    if (c == cp) return byte;
  // A code point from 0x80 to 0x9F also ends here, as the table lists none of them, and encodeFor
  // then writes it as an escape.
  return 0;
}

// Pads to at least four digits, so U+0421 becomes "\U+0421", seven bytes. chunkedText counts on
// that length; a code point above U+FFFF would take more digits.
void appendEscape(std::string& out, char32_t cp) {
  char esc[16];
  std::snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(cp));
  out += esc;
}

// UTF-8 source text -> the bytes a drawing of the flavour holds for it.
std::string encodeFor(Flavour flavour, std::string_view utf8) {
  // The source literals are UTF-8 already, so this flavour takes them unchanged.
  if (flavour == Flavour::Ac1027) return std::string(utf8);
  std::string out;
  // nextCodePoint advances the index, so the loop has no step of its own. The "ß" of "Außenwand"
  // becomes the one byte DF, while the five letters of "Стена" become five escapes, 35 bytes in
  // all.
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = nextCodePoint(utf8, i);
    unsigned char b = windows1252Byte(cp);
    if (b)
      out.push_back(static_cast<char>(b));
    else
      appendEscape(out, cp);
  }
  return out;
}

// The values index Vocabulary::words, and kLanguages, being last, gives the number of languages. A
// new language goes before it and needs its list in makeVocabulary.
enum Language { English, Latin, Cyrillic, Greek, Cjk, kLanguages };

// Some entries hold several words, such as "see detail", so the word counts passed to phrase are
// counts of picks.
const char* const kEnglish[] = {
    "WALL",     "Door",       "window",        "concrete",   "steel",    "beam",
    "column",   "see detail", "section",       "elevation",  "finish",   "floor",
    "level",    "slab",       "reinforcement", "insulation", "roof",     "drainage",
    "pipe",     "valve",      "existing",      "new",        "remove",   "install",
    "provide",  "typical",    "all",           "dimensions", "in",       "mm",
    "unless",   "otherwise",  "noted",         "to",         "be",       "verified",
    "on",       "site",       "ground",        "first",      "second",   "stair",
    "landing",  "handrail",   "kitchen",       "bathroom",   "corridor", "office",
    "storage",  "plant room", "north",         "south",      "east",     "west",
    "external", "internal",   "fire rated",    "partition",  "ceiling",  "height",
    "grid",     "line",       "and",           "with",       "the",      "of",
    "for",      "REV",        "DRAWING",       "SCALE",      "DATE",     "CHECKED",
    "APPROVED"};
const char* const kLatin[] = {
    "Außenwand",  "Wärmedämmung", "Größe",       "Übersicht",   "Öffnung",
    "Türen",      "Brüstung",     "Geschoß",     "Fußboden",    "façade",
    "élévation",  "détail",       "fenêtre",     "cloison",     "béton armé",
    "mètre",      "plafond",      "hormigón",    "tubería",     "señalización",
    "baño",       "cocina",       "planta baja", "eléctrico",   "São Paulo",
    "ação",       "ventilação",   "città",       "perché",      "Œuvre",
    "€ 1.250,00", "– voir",       "„Achtung“",   "“note”",      "‘A’",
    "…",          "• Punkt",      "±0,00",       "90°",         "Ø12",
    "m²",         "m³",           "µm",          "½",           "2×3",
    "Ausführung", "Dachfläche",   "Raumhöhe",    "Schnitt A–A", "légende",
    "échelle",    "niño",         "año",         "Planta",      "Sección"};
const char* const kCyrillic[] = {"Стена",     "бетон",      "окно",        "дверь",
                                 "разрез",    "этаж",       "фасад",       "лестница",
                                 "кровля",    "отметка",    "армирование", "план",
                                 "помещение", "Примечание", "см. узел",    "Спецификация"};
const char* const kGreek[] = {"Τοίχος", "σκυρόδεμα", "παράθυρο", "όροφος",
                              "Τομή",   "Όψη",       "κλίμακα",  "Σημείωση"};
const char* const kCjk[] = {"墙体",     "混凝土",   "钢筋",      "门窗",   "剖面图", "楼层平面图",
                            "注意事项", "立面",     "标高",      "楼梯",   "卫生间", "厨房",
                            "说明",     "图纸",     "寸法",      "詳細図", "階段",   "천장",
                            "벽체",     "単位：mm", "（见详图）"};

// Words of every language, already in the flavour's encoding.
struct Vocabulary {
  std::array<std::vector<std::string>, kLanguages> words;
  // Plain ASCII, so these need no encoding and are the same in both flavours.
  std::vector<std::string> numbers;
};

// Taking the array by reference lets the compiler deduce its length, so a list can grow without a
// count to keep in step.
template <std::size_t N>
std::vector<std::string> encodeAll(Flavour flavour, const char* const (&list)[N]) {
  std::vector<std::string> out;
  for (const char* w : list) out.push_back(encodeFor(flavour, w));
  return out;
}

// Encodes each word once up front; phrase then only joins finished bytes, whichever flavour is
// written.
Vocabulary makeVocabulary(Flavour flavour) {
  Vocabulary v;
  v.words[English] = encodeAll(flavour, kEnglish);
  v.words[Latin] = encodeAll(flavour, kLatin);
  v.words[Cyrillic] = encodeAll(flavour, kCyrillic);
  v.words[Greek] = encodeAll(flavour, kGreek);
  v.words[Cjk] = encodeAll(flavour, kCjk);
  // The list includes the "%%" control codes of TEXT values, such as "%%c" for the diameter sign,
  // so a decoder meets those too.
  v.numbers = {"1",    "2",     "3A", "12",   "100",  "150",    "2400",  "3.50", "+3.50",  "-0.45",
               "1:50", "1:100", "R2", "B-12", "DN50", "C25/30", "%%c12", "%%d",  "%%p0.00"};
  return v;
}

// ---- Line writer ---------------------------------------------------------------------------

class DxfWriter {
 public:
  // The extra 4096 bytes let the pair that crosses the flush limit fit without a reallocation in
  // the usual case. The file stays the caller's to close.
  explicit DxfWriter(std::FILE* file) : file_(file) { buffer_.reserve(kFlushAt + 4096); }
  // Flushes what is left, so the writer must be destroyed before the file is closed.
  ~DxfWriter() { flush(); }

  // Right-aligns the code in three columns: 5 becomes "  5", 70 becomes " 70", and 100 fills the
  // width. It does not flush; the caller adds the value line next, which keeps the pairs whole.
  void code(int groupCode) {
    char digits[8];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, groupCode);
    std::size_t n = static_cast<std::size_t>(end - digits);
    if (n < 3) buffer_.append(3 - n, ' ');
    buffer_.append(digits, n);
    buffer_ += "\r\n";
  }
  // The value must already be in the drawing's encoding and hold no line break, which would shift
  // the alternation of code and value lines for the rest of the file.
  void text(int groupCode, std::string_view value) {
    code(groupCode);
    buffer_ += value;
    buffer_ += "\r\n";
    maybeFlush();
  }
  // Doubles as a CAD program writes them: up to 16 significant digits, whole numbers with ".0".
  void real(int groupCode, double value) {
    char digits[40];
    // to_chars ignores the locale, so the decimal mark is a point on any machine. It adds no
    // terminator, hence the length taken from the end pointer.
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 16);
    std::string_view s(digits, static_cast<std::size_t>(end - digits));
    code(groupCode);
    buffer_ += s;
    // 10 comes out as "10" and gets ".0"; 2.5 and a number with an exponent stay as they are.
    if (s.find_first_of(".e") == std::string_view::npos) buffer_ += ".0";
    buffer_ += "\r\n";
    maybeFlush();
  }
  // Integers right-aligned: 16-bit codes in six columns, 32-bit codes in nine.
  void integer(int groupCode, long value, int width = 6) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::size_t n = static_cast<std::size_t>(end - digits);
    code(groupCode);
    // The width is a minimum: 20 gets four spaces in front of it, while -1073741824, eleven
    // characters, is written whole even in nine columns.
    if (n < static_cast<std::size_t>(width)) buffer_.append(width - n, ' ');
    buffer_.append(digits, n);
    buffer_ += "\r\n";
    maybeFlush();
  }
  void integer32(int groupCode, long value) { integer(groupCode, value, 9); }
  // DXF puts y and z ten and twenty above the code of x: a first code of 10 gives 10, 20 and 30,
  // and 110 gives 110, 120 and 130.
  void point(int firstCode, double x, double y, double z) {
    real(firstCode, x);
    real(firstCode + 10, y);
    real(firstCode + 20, z);
  }
  // Counts the buffered bytes too, so the entity loop can measure its progress without forcing a
  // flush.
  std::uint64_t size() const { return written_ + buffer_.size(); }
  void flush() {
    // A short write ends the program with status 1. An empty buffer is skipped, so a second flush,
    // as after run() and then in the destructor, does nothing.
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      std::perror("generate_drawing: write");
      std::exit(1);
    }
    written_ += buffer_.size();
    buffer_.clear();
  }

 private:
  // About one megabyte a write, which keeps the number of calls small for large files.
  static constexpr std::size_t kFlushAt = 1 << 20;
  void maybeFlush() {
    if (buffer_.size() >= kFlushAt) flush();
  }
  std::FILE* file_;
  std::string buffer_;
  std::uint64_t written_ = 0;
};

// ---- The drawing ---------------------------------------------------------------------------

struct Layer {
  // Already in the flavour's encoding, so it is written as it stands in the table and in each
  // entity.
  std::string name;
  int color;
};

// Writes one drawing through the DxfWriter it is given, which must outlive it. All sections share
// the random sequence and the handle counter, so their order and the order of the draws shape the
// result.
class Generator {
 public:
  Generator(Flavour flavour, bool textHeavy, std::uint64_t seed, std::uint64_t targetBytes,
            DxfWriter& out)
      : flavour_(flavour),
        textHeavy_(textHeavy),
        rng_(seed),
        target_(targetBytes),
        out_(out),
        vocabulary_(makeVocabulary(flavour)) {
    // "0" must stay first, since layer() leaves out index 0.
    const char* names[] = {
        "0",      "A-WALL",   "A-DOOR", "A-GLAZ", "A-ANNO-TEXT",       "A-ANNO-DIMS",      "S-COLS",
        "S-BEAM", "M-DUCT",   "E-LITE", "Wände",  "Fenster-Öffnungen", "Défense incendie", "Стены",
        "标注",   "Defpoints"};
    int color = 1;
    for (const char* n : names) {
      std::string name = encodeFor(flavour, n);
      // Layer names with characters outside windows-1252 exist only in UTF-8 drawings.
      if (flavour == Flavour::Ac1015 && name.find("\\U+") != std::string::npos) continue;
      // A skipped name does not use up a colour. An ac1027 drawing gets all 16 layers, an ac1015
      // drawing 14, without the Cyrillic and the CJK name.
      layers_.push_back({name, color});
      // Runs from 1 to 250 and then starts over: 250 % 250 + 1 = 1.
      color = color % 250 + 1;
    }
  }

  // The sections follow the usual DXF order, and EOF must come last. Meant for one call: handles
  // and output carry on from where they stand, so a second call would append another drawing to
  // the same file.
  void run() {
    header();
    classes();
    tables();
    blocks();
    entities();
    objects();
    out_.text(0, "EOF");
    out_.flush();
  }

 private:
  std::string handle() {
    char digits[20];
    // Base 16 gives lower-case letters, which the loop below turns into the upper case usual for
    // handles. The first result is "20", the next "21".
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, nextHandle_++, 16);
    std::string h(digits, end);
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h;
  }
  // Picks any layer but the first, "0", and so needs at least two in the list.
  const std::string& layer() { return layers_[1 + rng_.below(layers_.size() - 1)].name; }
  double coordinate() { return rng_.uniform(-5000.0, 25000.0); }

  // ---- texts ----

  Language language() {
    // A single draw is compared with rising limits, so each share is the gap between two of them.
    // Text-heavy drawings get 35 percent English, 30 Latin, 10 Cyrillic, 5 Greek and 20 CJK.
    int r = rng_.between(0, 99);
    // Every script in both flavours: windows-1252 drawings hold the others as "\U+" escapes.
    if (textHeavy_) return r < 35 ? English : r < 65 ? Latin : r < 75 ? Cyrillic : r < 80 ? Greek : Cjk;
    // The shares here are 55, 35, 6 and 4 percent; CJK does not come up in a mixed drawing of this
    // flavour.
    if (flavour_ == Flavour::Ac1015)
      return r < 55 ? English : r < 90 ? Latin : r < 96 ? Cyrillic : Greek;
    // The shares here are 40, 20, 12, 6 and 22 percent.
    return r < 40 ? English : r < 60 ? Latin : r < 72 ? Cyrillic : r < 78 ? Greek : Cjk;
  }

  std::string phrase(Language lang, int minWords, int maxWords) {
    std::string s;
    int n = rng_.between(minWords, maxWords);
    for (int i = 0; i < n; ++i) {
      // CJK words mostly run together, with a space before one in ten. For other languages the
      // test stops at its first half and makes no draw.
      bool spaced = lang != Cjk || rng_.chance(10);
      if (i > 0 && spaced) s += ' ';
      // In a language other than English, 12 percent of the picks are numbers, a quarter of the
      // remaining 88, so 22 percent, are English words, and 66 percent are its own.
      if (rng_.chance(12))
        s += rng_.pick(vocabulary_.numbers);
      else if (lang != English && rng_.chance(25))
        s += rng_.pick(vocabulary_.words[English]);
      else
        s += rng_.pick(vocabulary_.words[lang]);
    }
    return s;
  }

  // An MTEXT value with the inline codes CAD programs write.
  std::string mtextValue() {
    // Drawn once, so all paragraphs of a value stay in one language apart from the English words
    // and numbers phrase mixes in.
    Language lang = language();
    std::string s;
    if (rng_.chance(30)) s += "\\A1;";
    // Eight values in a hundred are long, with 6 to 18 paragraphs; the others have 1 to 3.
    int paragraphs = rng_.chance(8) ? rng_.between(6, 18) : rng_.between(1, 3);
    for (int p = 0; p < paragraphs; ++p) {
      if (p > 0) s += "\\P";
      // Nine equally likely forms: below(9) gives 0 to 8, and the default takes 8, a plain
      // paragraph without codes.
      switch (rng_.below(9)) {
        case 0: {
          // The last font depends on the script. The draw below must match the number of fonts in
          // this list.
          const char* fonts[] = {"Arial", "Times New Roman", "Arial Narrow", "ISOCPEUR",
                                 lang == Cjk ? "SimSun" : "Calibri"};
          s += "{\\f";
          s += fonts[rng_.below(5)];
          s += rng_.chance(50) ? "|b1|i0|c0|p34;" : "|b0|i0|c0|p34;";
          s += phrase(lang, 1, 4);
          s += '}';
          break;
        }
        case 1:
          s += "\\pxqc;";
          s += phrase(lang, 2, 6);
          break;
        case 2:
          s += "{\\H1.5x;" + phrase(lang, 1, 3) + "}";
          break;
        case 3:
          s += "{\\C1;" + phrase(lang, 1, 3) + "} " + phrase(lang, 1, 4);
          break;
        case 4:
          // The pair switches underlining on and off without braces, unlike the groups above, so
          // the closing code has to be written.
          s += "\\L" + phrase(lang, 1, 3) + "\\l";
          break;
        case 5:
          // Writes the escape in both flavours, so UTF-8 drawings hold some of these as well.
          s += phrase(lang, 2, 5) + " \\U+2205" + rng_.pick(vocabulary_.numbers);
          break;
        case 6:
          s += phrase(lang, 1, 3) + " \\S1/2; " + phrase(lang, 1, 2);
          break;
        case 7:
          s += "\\pi-3,l3,t3;1.\\I" + phrase(lang, 3, 10);
          break;
        default:
          s += phrase(lang, 3, 14);
          break;
      }
    }
    return s;
  }

  // A note of 1 to 2 KB: paragraphs of ordinary MTEXT values.
  std::string longMtextValue() {
    // Counted in encoded bytes. A Cyrillic letter takes seven as an escape but two in UTF-8, so a
    // note in an ac1015 drawing reaches the size with fewer characters. Whole values are added, so
    // the last one may run past the size.
    const std::size_t size = static_cast<std::size_t>(rng_.between(1000, 2000));
    std::string s = mtextValue();
    while (s.size() < size) s += "\\P" + mtextValue();
    return s;
  }

  // Long values go out as group-3 chunks of up to 250 bytes, the rest under group 1. Neither a
  // UTF-8 character nor a "\U+" escape is cut (some DXF readers cannot join a cut escape).
  void chunkedText(std::string_view value) {
    // A value of exactly 250 bytes is not split. 600 ASCII bytes give two chunks of 250 under
    // group 3 and 100 bytes under group 1.
    while (value.size() > 250) {
      // The next line steps back while the byte at the cut is a UTF-8 continuation byte. Some
      // windows-1252 characters look the same, such as "°", B0; the chunk before them merely gets
      // shorter.
      std::size_t cut = 250;
      while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
      // Finds the last escape that starts before the cut. One at 246 would end at 253, so the cut
      // moves from 250 to 246; one at 243 ends at 250 and stays whole. The test for a start above
      // 0 keeps a chunk from being empty, which would loop forever.
      std::size_t escape = value.rfind("\\U+", cut - 1);
      if (escape != std::string_view::npos && escape + 7 > cut && escape > 0) cut = escape;
      out_.text(3, value.substr(0, cut));
      value.remove_prefix(cut);
    }
    // Written even for an empty value: group 1 ends the sequence of chunks.
    out_.text(1, value);
  }

  // ---- sections ----

  void header() {
    // Each variable is a group 9 with its name, followed by values under codes that depend on the
    // variable.
    DxfWriter& o = out_;
    o.text(0, "SECTION");
    o.text(2, "HEADER");
    o.text(9, "$ACADVER");
    o.text(1, flavour_ == Flavour::Ac1015 ? "AC1015" : "AC1027");
    o.text(9, "$ACADMAINTVER");
    o.integer(70, flavour_ == Flavour::Ac1015 ? 20 : 105);
    o.text(9, "$DWGCODEPAGE");
    // Both flavours name this code page, yet ac1027 texts are UTF-8: from AC1021 on, the version
    // and not this variable decides the encoding of a DXF file.
    o.text(3, "ANSI_1252");
    if (flavour_ == Flavour::Ac1027) {
      o.text(9, "$LASTSAVEDBY");
      o.text(1, encodeFor(flavour_, "José Müller"));
      o.text(9, "$REQUIREDVERSIONS");
      // A 64-bit value, padded to 19 columns instead of the default six.
      o.integer(160, 0, 19);
    }
    o.text(9, "$INSBASE");
    o.point(10, 0, 0, 0);
    o.text(9, "$EXTMIN");
    // The extents match the range coordinate() draws from. Line ends and polyline points may still
    // lie outside, as they are offset from a drawn point.
    o.point(10, -5000, -5000, 0);
    o.text(9, "$EXTMAX");
    o.point(10, 25000, 25000, 0);
    o.text(9, "$LIMMIN");
    o.real(10, 0);
    o.real(20, 0);
    o.text(9, "$LIMMAX");
    o.real(10, 420);
    o.real(20, 297);
    const char* flags[] = {"$ORTHOMODE", "$REGENMODE", "$FILLMODE", "$QTEXTMODE", "$MIRRTEXT",
                           "$ATTMODE",   "$LIMCHECK",  "$USRTIMER", "$SKPOLY",    "$ANGDIR"};
    for (const char* f : flags) {
      o.text(9, f);
      o.integer(70, rng_.below(2));
    }
    o.text(9, "$LTSCALE");
    o.real(40, 1.0);
    o.text(9, "$TEXTSIZE");
    o.real(40, 2.5);
    o.text(9, "$TEXTSTYLE");
    o.text(7, "Standard");
    o.text(9, "$CLAYER");
    o.text(8, "0");
    o.text(9, "$CELTYPE");
    o.text(6, "ByLayer");
    o.text(9, "$DIMSTYLE");
    o.text(2, "ISO-25");
    o.text(9, "$DIMTXT");
    o.real(40, 2.5);
    o.text(9, "$DIMPOST");
    // An empty value still takes its own line, otherwise the pairs after it would be read out of
    // step.
    o.text(1, "");
    o.text(9, "$DIMBLK");
    o.text(1, "");
    o.text(9, "$MENU");
    o.text(1, ".");
    o.text(9, "$TDCREATE");
    // The two times are constants rather than the clock, which would make each run's bytes differ.
    o.real(40, 2459000.512345678);
    o.text(9, "$TDUPDATE");
    o.real(40, 2460300.123456789);
    o.text(9, "$HANDSEED");
    // The seed is the next free handle and is written before the handles are given out. A high
    // constant stays above them without a count made in advance.
    o.text(5, "FFFFFF");
    o.text(9, "$PROJECTNAME");
    o.text(1, encodeFor(flavour_, "Bürogebäude Nord"));
    o.text(9, "$FINGERPRINTGUID");
    o.text(2, "{8E3A1C5F-3B1A-4C2E-9F4B-1D2C3B4A5E6F}");
    o.text(9, "$STYLESHEET");
    o.text(1, "");
    if (flavour_ == Flavour::Ac1027) {
      o.text(9, "$MLEADERSCALE");
      o.real(40, 1.0);
      o.text(9, "$CMLEADERSTYLE");
      o.text(2, "Standard");
    }
    o.text(0, "ENDSEC");
  }

  // Only ac1027 gets group 91, drawn at random rather than counted from the drawing. That draw,
  // repeated for each class, also makes the random sequences of the two flavours part here for the
  // same seed.
  void classRecord(const char* name, const char* cppName, const char* application, int flags) {
    out_.text(0, "CLASS");
    out_.text(1, name);
    out_.text(2, cppName);
    out_.text(3, application);
    out_.integer32(90, flags);
    if (flavour_ == Flavour::Ac1027) out_.integer32(91, rng_.below(40));
    out_.integer(280, 0);
    out_.integer(281, 0);
  }

  void classes() {
    out_.text(0, "SECTION");
    out_.text(2, "CLASSES");
    classRecord("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0);
    classRecord("DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes", 0);
    classRecord("TABLESTYLE", "AcDbTableStyle", "ObjectDBX Classes", 4095);
    classRecord("MATERIAL", "AcDbMaterial", "ObjectDBX Classes", 1153);
    classRecord("VISUALSTYLE", "AcDbVisualStyle", "ObjectDBX Classes", 4095);
    classRecord("SCALE", "AcDbScale", "ObjectDBX Classes", 1153);
    classRecord("MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095);
    classRecord("MULTILEADER", "AcDbMLeader", "ACDB_MLEADER_CLASS", 3071);
    classRecord("RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0);
    classRecord("CELLSTYLEMAP", "AcDbCellStyleMap", "ObjectDBX Classes", 1152);
    classRecord("ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0);
    classRecord("LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0);
    out_.text(0, "ENDSEC");
  }

  // Opens a table only. The caller writes the records, keeps the count equal to their number, and
  // closes with ENDTAB.
  void tableStart(const char* name, const std::string& h, int count) {
    out_.text(0, "TABLE");
    out_.text(2, name);
    out_.text(5, h);
    out_.text(330, "0");
    out_.text(100, "AcDbSymbolTable");
    out_.integer(70, count);
  }

  void tables() {
    DxfWriter& o = out_;
    o.text(0, "SECTION");
    o.text(2, "TABLES");

    tableStart("VPORT", handle(), 1);
    o.text(0, "VPORT");
    o.text(5, handle());
    o.text(100, "AcDbSymbolTableRecord");
    o.text(100, "AcDbViewportTableRecord");
    o.text(2, "*Active");
    o.integer(70, 0);
    o.real(10, 0);
    o.real(20, 0);
    o.real(11, 1);
    o.real(21, 1);
    o.real(12, 10000.5);
    o.real(22, 10000.25);
    o.real(40, 30000);
    o.real(41, 1.7);
    o.text(0, "ENDTAB");

    tableStart("LTYPE", handle(), 3);
    for (const char* lt : {"ByBlock", "ByLayer", "Continuous"}) {
      o.text(0, "LTYPE");
      o.text(5, handle());
      o.text(100, "AcDbSymbolTableRecord");
      o.text(100, "AcDbLinetypeTableRecord");
      o.text(2, lt);
      o.integer(70, 0);
      // The string_view makes this compare the characters; comparing two plain pointers would
      // compare addresses.
      o.text(3, std::string_view(lt) == "Continuous" ? "Solid line" : "");
      o.integer(72, 65);
      o.integer(73, 0);
      o.real(40, 0);
    }
    o.text(0, "ENDTAB");

    // The count comes from the list because it differs between the flavours.
    tableStart("LAYER", handle(), static_cast<int>(layers_.size()));
    for (const Layer& l : layers_) {
      o.text(0, "LAYER");
      o.text(5, handle());
      o.text(100, "AcDbSymbolTableRecord");
      o.text(100, "AcDbLayerTableRecord");
      o.text(2, l.name);
      o.integer(70, 0);
      o.integer(62, l.color);
      o.text(6, "Continuous");
      // Group 290 with 0 marks the layer as not plotted, as is usual for the layer that holds
      // definition points.
      if (l.name == "Defpoints") o.integer(290, 0);
      o.integer(370, -3);
      o.text(390, "F");
    }
    o.text(0, "ENDTAB");

    tableStart("STYLE", handle(), 3);
    struct Style {
      const char* name;
      const char* font;
    };
    for (Style s : {Style{"Standard", "arial.ttf"}, Style{"Annotative", "arial.ttf"},
                    Style{"CJK", "simsun.ttc"}}) {
      o.text(0, "STYLE");
      o.text(5, handle());
      o.text(100, "AcDbSymbolTableRecord");
      o.text(100, "AcDbTextStyleTableRecord");
      o.text(2, s.name);
      o.integer(70, 0);
      o.real(40, 0);
      o.real(41, 1);
      o.real(50, 0);
      o.integer(71, 0);
      o.real(42, 2.5);
      o.text(3, s.font);
      o.text(4, "");
    }
    o.text(0, "ENDTAB");

    tableStart("APPID", handle(), 1);
    o.text(0, "APPID");
    o.text(5, handle());
    o.text(100, "AcDbSymbolTableRecord");
    o.text(100, "AcDbRegAppTableRecord");
    o.text(2, "ACAD");
    o.integer(70, 0);
    o.text(0, "ENDTAB");

    tableStart("DIMSTYLE", handle(), 2);
    // This table has a subclass marker of its own after the count, and its records carry their
    // handle under 105 instead of 5.
    o.text(100, "AcDbDimStyleTable");
    for (const char* d : {"Standard", "ISO-25"}) {
      o.text(0, "DIMSTYLE");
      o.text(105, handle());
      o.text(100, "AcDbSymbolTableRecord");
      o.text(100, "AcDbDimStyleTableRecord");
      o.text(2, d);
      o.integer(70, 0);
      o.text(3, "");
      o.real(41, 2.5);
      o.real(140, 2.5);
    }
    o.text(0, "ENDTAB");

    // 4 + 8 = 12 records. The names are those blocks() defines, so a block added there belongs in
    // this list and in the count too.
    tableStart("BLOCK_RECORD", handle(), 4 + kDimensionBlocks);
    std::vector<std::string> names{"*Model_Space", "*Paper_Space", "TITLE", "DOOR"};
    for (int i = 1; i <= kDimensionBlocks; ++i) names.push_back("*D" + std::to_string(i));
    for (const std::string& b : names) {
      o.text(0, "BLOCK_RECORD");
      o.text(5, handle());
      o.text(100, "AcDbSymbolTableRecord");
      o.text(100, "AcDbBlockTableRecord");
      o.text(2, b);
      o.integer(70, 0);
      o.integer(280, 1);
      o.integer(281, 0);
    }
    o.text(0, "ENDTAB");
    o.text(0, "ENDSEC");
  }

  void blockStart(const std::string& name, const std::string& owner) {
    out_.text(0, "BLOCK");
    out_.text(5, handle());
    out_.text(330, owner);
    out_.text(100, "AcDbEntity");
    out_.text(8, "0");
    out_.text(100, "AcDbBlockBegin");
    out_.text(2, name);
    // 2 says that the block holds attribute definitions, 1 that it is anonymous, as the blocks of
    // dimensions are.
    out_.integer(70, name == "TITLE" ? 2 : name.starts_with("*D") ? 1 : 0);
    out_.point(10, 0, 0, 0);
    out_.text(3, name);
    out_.text(1, "");
  }
  // Closes what blockStart opened and must get the same owner.
  void blockEnd(const std::string& owner) {
    out_.text(0, "ENDBLK");
    out_.text(5, handle());
    out_.text(330, owner);
    out_.text(100, "AcDbEntity");
    out_.text(8, "0");
    out_.text(100, "AcDbBlockEnd");
  }

  void blocks() {
    out_.text(0, "SECTION");
    out_.text(2, "BLOCKS");
    // Both layout blocks stay empty, as the model's content goes to the ENTITIES section.
    for (const char* name : {"*Model_Space", "*Paper_Space"}) {
      std::string owner = handle();
      blockStart(name, owner);
      blockEnd(owner);
    }
    std::string owner = handle();
    blockStart("TITLE", owner);
    for (int i = 0; i < 4; ++i) line(owner, "0");
    // blockReference repeats these tags in the same order for its attributes, so the two lists
    // must change together.
    const char* tags[] = {"TITLE", "DRAWN", "DATE", "SCALE", "SHEET"};
    for (const char* tag : tags) attdef(owner, tag);
    blockEnd(owner);
    owner = handle();
    blockStart("DOOR", owner);
    for (int i = 0; i < 3; ++i) line(owner, "0");
    arc(owner);
    blockEnd(owner);
    // The geometry of dimensions: DXF readers drop a dimension whose block is missing.
    for (int i = 1; i <= kDimensionBlocks; ++i) {
      owner = handle();
      std::string name = "*D" + std::to_string(i);
      blockStart(name, owner);
      for (int k = 0; k < 3; ++k) line(owner, "0");
      blockEnd(owner);
    }
    out_.text(0, "ENDSEC");
  }

  // Writes the groups that entities share and uses up one handle. The caller goes on with the
  // subclass marker and the entity's own groups.
  void entityStart(const char* type, const std::string& owner, std::string_view layerName) {
    out_.text(0, type);
    out_.text(5, handle());
    out_.text(330, owner);
    out_.text(100, "AcDbEntity");
    out_.text(8, layerName);
  }

  void line(const std::string& owner, std::string_view layerName) {
    entityStart("LINE", owner, layerName);
    out_.text(100, "AcDbLine");
    // The start is kept in variables because the end is an offset from it, at most 900 away on
    // each axis.
    double x = coordinate(), y = coordinate();
    out_.point(10, x, y, 0);
    out_.point(11, x + rng_.uniform(-900, 900), y + rng_.uniform(-900, 900), 0);
  }

  void lwpolyline(const std::string& owner) {
    entityStart("LWPOLYLINE", owner, layer());
    out_.text(100, "AcDbPolyline");
    // The number of points is written before them, so it is drawn first and the loop below must
    // write exactly that many. One polyline in ten is long, with 20 to 60 points.
    int n = rng_.chance(10) ? rng_.between(20, 60) : rng_.between(2, 12);
    out_.integer32(90, n);
    out_.integer(70, rng_.below(2));
    out_.real(43, 0);
    double x = coordinate(), y = coordinate();
    for (int i = 0; i < n; ++i) {
      out_.real(10, x);
      out_.real(20, y);
      // Each point is a step of up to 500 on each axis from the one before, so the outline hangs
      // together.
      x += rng_.uniform(-500, 500);
      y += rng_.uniform(-500, 500);
    }
  }

  void circle(const std::string& owner) {
    entityStart("CIRCLE", owner, layer());
    out_.text(100, "AcDbCircle");
    out_.point(10, coordinate(), coordinate(), 0);
    out_.real(40, rng_.uniform(5, 800));
  }

  void arc(const std::string& owner) {
    // The layer is fixed, since the DOOR block uses this too; arcs in the model land on "0" as
    // well.
    entityStart("ARC", owner, "0");
    out_.text(100, "AcDbCircle");
    out_.point(10, coordinate(), coordinate(), 0);
    out_.real(40, rng_.uniform(5, 800));
    // An arc is a circle with two angles, so the circle's groups come first, under their own
    // marker.
    out_.text(100, "AcDbArc");
    out_.real(50, rng_.uniform(0, 360));
    out_.real(51, rng_.uniform(0, 360));
  }

  void textEntity(const std::string& owner) {
    entityStart("TEXT", owner, layer());
    out_.text(100, "AcDbText");
    out_.point(10, coordinate(), coordinate(), 0);
    out_.real(40, rng_.chance(50) ? 2.5 : 3.5);
    out_.text(1, phrase(language(), 1, 6));
    // The rotation is optional in DXF, and about seven texts in ten go without it.
    if (rng_.chance(30)) out_.real(50, rng_.uniform(0, 360));
    out_.text(7, rng_.chance(90) ? "Standard" : "Annotative");
    // A TEXT carries this marker twice; the second starts its last part, which has no groups here.
    out_.text(100, "AcDbText");
  }

  void attdef(const std::string& owner, const char* tag) {
    entityStart("ATTDEF", owner, "0");
    out_.text(100, "AcDbText");
    // The ranges match the offsets blockReference adds to its insertion point, as the block's own
    // origin is 0, 0.
    out_.point(10, rng_.uniform(0, 400), rng_.uniform(0, 60), 0);
    out_.real(40, 2.5);
    out_.text(1, "");
    out_.text(100, "AcDbAttributeDefinition");
    out_.integer(280, 0);
    // Group 3 is the prompt, group 2 the tag; the default value in group 1 stays empty.
    out_.text(3, encodeFor(flavour_, std::string("Enter ") + tag));
    out_.text(2, tag);
    out_.integer(70, 0);
  }

  void mtext(const std::string& owner) {
    entityStart("MTEXT", owner, layer());
    out_.text(100, "AcDbMText");
    out_.point(10, coordinate(), coordinate(), 0);
    out_.real(40, 2.5);
    out_.real(41, rng_.uniform(20, 300));
    if (flavour_ == Flavour::Ac1027) out_.real(46, 0);
    out_.integer(71, 1);
    out_.integer(72, 5);
    // The ten percent draw is made only in text-heavy drawings, as the test stops at the flag
    // otherwise.
    chunkedText(textHeavy_ && rng_.chance(10) ? longMtextValue() : mtextValue());
    out_.text(7, "Standard");
    out_.point(11, 1, 0, 0);
    out_.integer(73, 1);
    out_.real(44, 1);
  }

  void blockReference(const std::string& owner) {
    // The handle is kept because the attributes and the SEQEND name it as their owner, so
    // entityStart, which does not return its handle, cannot be used here.
    std::string insert = handle();
    out_.text(0, "INSERT");
    out_.text(5, insert);
    out_.text(330, owner);
    out_.text(100, "AcDbEntity");
    out_.text(8, layer());
    out_.text(100, "AcDbBlockReference");
    // Tells a reader that attributes follow, up to the SEQEND; the two must go together.
    out_.integer(66, 1);
    out_.text(2, "TITLE");
    double x = coordinate(), y = coordinate();
    out_.point(10, x, y, 0);
    const char* tags[] = {"TITLE", "DRAWN", "DATE", "SCALE", "SHEET"};
    // The upper limit is the length of the tag list, which the loop indexes directly.
    int n = rng_.between(2, 5);
    for (int i = 0; i < n; ++i) {
      entityStart("ATTRIB", insert, layer());
      out_.text(100, "AcDbText");
      out_.point(10, x + rng_.uniform(0, 400), y + rng_.uniform(0, 60), 0);
      out_.real(40, 2.5);
      // The first attribute, the title, gets words; the others get a short number.
      out_.text(1, i == 0 ? phrase(language(), 2, 6) : rng_.pick(vocabulary_.numbers));
      out_.text(100, "AcDbAttribute");
      out_.integer(280, 0);
      out_.text(2, tags[i]);
      out_.integer(70, 0);
    }
    entityStart("SEQEND", insert, "0");
  }

  void dimension(const std::string& owner) {
    entityStart("DIMENSION", owner, "A-ANNO-DIMS");
    out_.text(100, "AcDbDimension");
    if (flavour_ == Flavour::Ac1027) out_.integer(280, 0);
    // Gives "*D1" to "*D8", the names that blocks() defines.
    out_.text(2, "*D" + std::to_string(1 + rng_.below(kDimensionBlocks)));
    double x = coordinate(), y = coordinate();
    out_.point(10, x, y, 0);
    out_.point(11, x + 400, y + 20, 0);
    out_.integer(70, 33);
    out_.integer(71, 5);
    out_.real(42, rng_.uniform(10, 9000));
    // Twenty in a hundred get a suffix, ten their own text and three the single space; the other
    // 67 write no group 1 at all.
    int r = rng_.between(0, 99);
    // Overrides: none, the measurement with a suffix, a text of its own, or one space (hides it).
    if (r < 20)
      out_.text(1, "<> " + phrase(language(), 1, 2));
    else if (r < 30)
      out_.text(1, phrase(language(), 1, 3));
    else if (r < 33)
      out_.text(1, " ");
    out_.text(3, "ISO-25");
    out_.text(100, "AcDbAlignedDimension");
    out_.point(13, x, y, 0);
    out_.point(14, x + 800, y, 0);
  }

  void multileader(const std::string& owner) {
    entityStart("MULTILEADER", owner, layer());
    // The proxy graphics CAD programs attach: hexadecimal binary data.
    int blobs = rng_.between(1, 4);
    // The size in bytes goes before the data. Each line below has 254 hexadecimal digits, so 127
    // bytes; three lines announce 381.
    out_.integer(160, blobs * 127, 18);
    for (int i = 0; i < blobs; ++i) {
      std::string hex(254, '0');
      for (char& c : hex) c = "0123456789ABCDEF"[rng_.below(16)];
      out_.text(310, hex);
    }
    out_.text(100, "AcDbMLeader");
    out_.integer(270, 2);
    // Opens a nested part that ends with the "}" under group 301. LEADER{ and LEADER_LINE{ nest
    // within it and close with 303 and 305.
    out_.text(300, "CONTEXT_DATA{");
    out_.real(40, 1);
    double x = coordinate(), y = coordinate();
    out_.point(10, x, y, 0);
    out_.real(41, 4);
    out_.real(140, 4);
    out_.real(145, 2);
    out_.integer(174, 1);
    out_.integer(175, 6);
    out_.integer(176, 0);
    out_.integer(177, 0);
    out_.integer(290, 1);
    Language lang = language();
    std::string value = phrase(lang, 1, 5);
    if (rng_.chance(50)) value += "\\P" + phrase(lang, 1, 5);
    // The braces go around the whole value, both paragraphs included, so the font applies to all
    // of it.
    if (rng_.chance(25)) value = "{\\fArial|b0|i0|c0|p34;" + value + "}";
    // Written as one group, without the splitting that chunkedText does for an MTEXT.
    out_.text(304, value);
    out_.point(11, 0, 0, 1);
    out_.text(340, "11");
    out_.point(12, x + 2, y + 2, 0);
    out_.point(13, 1, 0, 0);
    out_.real(42, 0);
    out_.real(43, rng_.uniform(5, 60));
    out_.real(44, 0);
    out_.real(45, 1);
    out_.integer(170, 1);
    out_.integer32(90, -1073741824);
    out_.integer(171, 1);
    out_.integer(172, 5);
    out_.integer32(91, -1073741824);
    out_.real(141, 0);
    out_.integer32(92, 0);
    out_.integer(291, 0);
    out_.integer(292, 0);
    out_.integer(173, 0);
    out_.integer(293, 0);
    out_.real(142, 0);
    out_.real(143, 0);
    out_.integer(294, 0);
    out_.integer(295, 0);
    out_.integer(296, 0);
    out_.point(110, x - 300, y - 400, 0);
    out_.point(111, 1, 0, 0);
    out_.point(112, 0, 1, 0);
    out_.integer(297, 0);
    out_.text(302, "LEADER{");
    out_.integer(290, 1);
    out_.integer(291, 1);
    out_.point(10, x - 0.36, y, 0);
    out_.point(11, 1, 0, 0);
    out_.integer32(90, 0);
    out_.real(40, 0.36);
    // The code that held the text above now opens a leader line. A reader has to go by the
    // nesting, not by the code alone.
    out_.text(304, "LEADER_LINE{");
    out_.point(10, x - 300, y - 400, 0);
    out_.integer32(91, 0);
    out_.text(305, "}");
    out_.integer(271, 0);
    out_.text(303, "}");
    out_.integer(272, 9);
    out_.integer(273, 9);
    out_.text(301, "}");
    // The context is closed, so codes seen before, such as 90, 170 and 291, now belong to the
    // multileader itself.
    out_.text(340, "2AF");
    out_.integer32(90, 279552);
    out_.integer(170, 1);
    out_.integer32(91, -1056964608);
    out_.text(341, "14");
    out_.integer(171, -2);
    out_.integer(290, 1);
    out_.integer(291, 1);
    out_.real(41, 0.36);
    out_.real(42, 4);
    out_.integer(172, 2);
  }

  void entities() {
    out_.text(0, "SECTION");
    out_.text(2, "ENTITIES");
    // Below the first handle that handle() gives out, so no generated object shares it.
    const std::string modelSpace = "1F";
    // The tail (objects, EOF) is small; stop the entities where the drawing reaches its size.
    const std::uint64_t stopAt = target_ > kTailBytes ? target_ - kTailBytes : 0;
    // Lines, three of every four with a TEXT or an MTEXT beside them.
    while (textHeavy_ && out_.size() < stopAt) {
      line(modelSpace, layer());
      // 0 leaves the line alone, 1 adds a TEXT, and 2 and 3 add an MTEXT, so half the lines get
      // one.
      const int r = rng_.between(0, 3);
      if (r == 1)
        textEntity(modelSpace);
      else if (r >= 2)
        mtext(modelSpace);
    }
    // Does nothing after the text-heavy loop, which ends at the same size. The size is checked
    // between whole entities, so the last one may run past the limit.
    while (out_.size() < stopAt) {
      // The limits count in thousandths: 38 percent lines, 24 polylines, 6 circles, 6 arcs, 10
      // texts, 5.5 MTEXTs, 3 block references, 5 dimensions and 2.5 multileaders.
      int r = rng_.between(0, 999);
      if (r < 380)
        line(modelSpace, layer());
      else if (r < 620)
        lwpolyline(modelSpace);
      else if (r < 680)
        circle(modelSpace);
      else if (r < 740)
        arc(modelSpace);
      else if (r < 840)
        textEntity(modelSpace);
      else if (r < 895)
        mtext(modelSpace);
      else if (r < 925)
        blockReference(modelSpace);
      else if (r < 975)
        dimension(modelSpace);
      else
        multileader(modelSpace);
    }
    out_.text(0, "ENDSEC");
  }

  void objects() {
    DxfWriter& o = out_;
    o.text(0, "SECTION");
    o.text(2, "OBJECTS");
    o.text(0, "DICTIONARY");
    o.text(5, "C");
    o.text(330, "0");
    o.text(100, "AcDbDictionary");
    o.integer(281, 1);
    for (const char* entry : {"ACAD_GROUP", "ACAD_MLEADERSTYLE", "ACAD_MLINESTYLE"}) {
      o.text(3, entry);
      o.text(350, handle());
    }
    o.text(0, "MLEADERSTYLE");
    o.text(5, handle());
    o.text(330, "12D");
    o.text(100, "AcDbMLeaderStyle");
    o.integer(179, 2);
    o.integer(170, 2);
    o.text(3, "Standard");
    o.text(300, "");
    // A fixed number, so this section does not grow with the target size and the allowance for the
    // tail holds.
    for (int i = 0; i < 20; ++i) {
      o.text(0, "XRECORD");
      o.text(5, handle());
      o.text(330, "C");
      o.text(100, "AcDbXrecord");
      o.integer(280, 1);
      // A group 1 string outside any entity, so code that goes by the group code alone picks it up
      // as a text too.
      o.text(1, encodeFor(flavour_, "Notiz für Planer"));
      o.integer32(90, rng_.below(100000));
    }
    o.text(0, "ENDSEC");
  }

  // An allowance, not an exact size, so the file lands near its target. Raise it when objects()
  // writes more.
  static constexpr std::uint64_t kTailBytes = 6000;
  // Shared by the table of block records, the block definitions and the references in dimensions,
  // which have to agree.
  static constexpr int kDimensionBlocks = 8;

  Flavour flavour_;
  bool textHeavy_;
  Rng rng_;
  std::uint64_t target_;
  DxfWriter& out_;
  Vocabulary vocabulary_;
  std::vector<Layer> layers_;
  // Starts above the fixed handles "C", "F", "11", "14" and "1F" that are written literally.
  std::uint64_t nextHandle_ = 0x20;
};

// Ends with status 2, apart from the 1 of a failed write. As it does not return, callers can go on
// without an else.
[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "generate_drawing: %s\nusage: generate_drawing --flavour ac1015|ac1027 --size-mb N "
               "--out FILE [--seed S] [--kind mixed|text-heavy]\n",
               why);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  Flavour flavour = Flavour::Ac1027;
  bool haveFlavour = false;
  double sizeMb = 0;
  std::uint64_t seed = 1;
  const char* outPath = nullptr;
  bool textHeavy = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Each option takes a value, so a last argument on its own is an error, whatever its name.
    if (i + 1 >= argc) usage("missing value");
    // Moves the index on to the value, so argv[i] below is the value itself, as the C string that
    // strtod and strtoull need.
    std::string_view value = argv[++i];
    if (arg == "--flavour") {
      if (value == "ac1015")
        flavour = Flavour::Ac1015;
      else if (value == "ac1027")
        flavour = Flavour::Ac1027;
      else
        usage("unknown flavour");
      haveFlavour = true;
    } else if (arg == "--size-mb") {
      // Text that is no number gives 0, which the check after the loop refuses.
      sizeMb = std::strtod(argv[i], nullptr);
    } else if (arg == "--kind") {
      if (value != "mixed" && value != "text-heavy") usage("unknown kind");
      textHeavy = value == "text-heavy";
    } else if (arg == "--seed") {
      seed = std::strtoull(argv[i], nullptr, 10);
    } else if (arg == "--out") {
      outPath = argv[i];
    } else {
      usage("unknown option");
    }
  }
  if (!haveFlavour || sizeMb <= 0 || !outPath) usage("--flavour, --size-mb and --out are needed");
  // Binary mode keeps the CR LF as written; text mode on some platforms would add another CR.
  std::FILE* file = std::fopen(outPath, "wb");
  if (!file) {
    std::perror(outPath);
    return 1;
  }
  {
    // The inner scope destroys the writer, and so flushes it, before the file is closed below.
    DxfWriter writer(file);
    // The size may be a fraction: 0.5 gives a target of 500,000 bytes.
    Generator(flavour, textHeavy, seed, static_cast<std::uint64_t>(sizeMb * 1e6), writer).run();
  }
  // The C library may hold back the last bytes until now, so a full disk can first show up here.
  if (std::fclose(file) != 0) {
    std::perror(outPath);
    return 1;
  }
  return 0;
}
