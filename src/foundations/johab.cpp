#include "johab.h"

#include <array>
#include <vector>

#include "foundations/code_page.h"

namespace lexdraft {
namespace {

constexpr std::int8_t kNone = -1;
constexpr std::int8_t kFill = -2;

// Five-bit fields of a Hangul code -> the jamo's index in Unicode's syllable order; eight codes
// a row.
// clang-format off
constexpr std::array<std::int8_t, 32> kInitial = {
    kNone, kFill, 0,     1,     2,     3,     4,     5,
    6,     7,     8,     9,     10,    11,    12,    13,
    14,    15,    16,    17,    18,    kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
constexpr std::array<std::int8_t, 32> kMedial = {
    kNone, kNone, kFill, 0,     1,     2,     3,     4,
    kNone, kNone, 5,     6,     7,     8,     9,     10,
    kNone, kNone, 11,    12,    13,    14,    15,    16,
    kNone, kNone, 17,    18,    19,    20,    kNone, kNone};
constexpr std::array<std::int8_t, 32> kFinal = {
    kNone, kFill, 1,     2,     3,     4,     5,     6,
    7,     8,     9,     10,    11,    12,    13,    14,
    15,    16,    kNone, 17,    18,    19,    20,    21,
    22,    23,    24,    25,    26,    27,    kNone, kNone};
// clang-format on

// Compatibility jamo for a consonant standing alone, by initial index and by final index.
constexpr std::array<char16_t, 19> kLoneInitial = {
    0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
    0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr std::array<char16_t, 28> kLoneFinal = {
    0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A,
    0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145,
    0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

// The five-bit code of each jamo index: the inverse of a field table.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> fieldCodes(const std::array<std::int8_t, 32>& fields) {
  std::array<std::uint8_t, N> codes{};
  for (std::size_t code = 0; code < 32; ++code)
    if (fields[code] >= 0)
      codes[static_cast<std::size_t>(fields[code])] = static_cast<std::uint8_t>(code);
  return codes;
}
constexpr auto kInitialCode = fieldCodes<19>(kInitial);
constexpr auto kMedialCode = fieldCodes<21>(kMedial);
constexpr auto kFinalCode = fieldCodes<28>(kFinal);  // [0], no final, is no code of its own
constexpr unsigned kFillInitial = 1, kFillMedial = 2, kFillFinal = 1;

constexpr std::uint16_t hangulCode(unsigned initial, unsigned medial, unsigned final) {
  return static_cast<std::uint16_t>(0x8000 | initial << 10 | medial << 5 | final);
}

std::optional<char32_t> decodeHangul(unsigned code) {
  const int initial = kInitial[(code >> 10) & 0x1F];
  const int medial = kMedial[(code >> 5) & 0x1F];
  const int final = kFinal[code & 0x1F];
  if (initial == kNone || medial == kNone || final == kNone) return std::nullopt;
  const bool hasInitial = initial != kFill, hasMedial = medial != kFill, hasFinal = final != kFill;
  if (hasInitial && hasMedial)
    return 0xAC00 + (initial * 21 + medial) * 28 + (hasFinal ? final : 0);
  if (hasInitial && !hasFinal) return kLoneInitial[initial];
  if (hasMedial && !hasFinal) return 0x314F + medial;
  if (!hasInitial && !hasMedial) return hasFinal ? kLoneFinal[final] : char32_t{0x3000};
  return std::nullopt;
}

std::optional<std::uint16_t> encodeHangul(char16_t unit) {
  if (unit >= 0xAC00 && unit <= 0xD7A3) {
    const unsigned syllable = unit - 0xAC00u, final = syllable % 28;
    return hangulCode(kInitialCode[syllable / 588], kMedialCode[syllable / 28 % 21],
                      final ? kFinalCode[final] : kFillFinal);
  }
  if (unit >= 0x314F && unit <= 0x3163)
    return hangulCode(kFillInitial, kMedialCode[unit - 0x314Fu], kFillFinal);
  // A consonant decodes from its initial code and, when it may end a syllable, from its final
  // code too: the initial code is written.
  for (std::size_t i = 0; i < kLoneInitial.size(); ++i)
    if (kLoneInitial[i] == unit) return hangulCode(kInitialCode[i], kFillMedial, kFillFinal);
  for (std::size_t f = 1; f < kLoneFinal.size(); ++f)
    if (kLoneFinal[f] == unit) return hangulCode(kFillInitial, kFillMedial, kFinalCode[f]);
  return std::nullopt;
}

// Symbols (leads D9-DE) and hanja (E0-F9): each lead byte covers two rows of KS X 1001, the
// trail bytes 31-7E and 91-FE one after the other.
constexpr unsigned kFirstKsLead = 0xD9, kLastKsLead = 0xF9, kColumns = 188;

bool isKsLead(unsigned lead) {
  return (lead >= 0xD9 && lead <= 0xDE) || (lead >= 0xE0 && lead <= 0xF9);
}
// Lead D8, the user-defined area, takes these trail bytes too but stands for no character.
bool isKsTrail(unsigned trail) {
  return (trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE);
}
bool isHangulTrail(unsigned trail) {
  return (trail >= 0x41 && trail <= 0x7E) || (trail >= 0x81 && trail <= 0xFE);
}

// KS X 1001 through ICU's windows-949 (EUC-KR rows and cells), turned into tables once.
struct KsX1001Tables {
  std::array<char16_t, (kLastKsLead - kFirstKsLead + 1) * kColumns> units{};  // 0: none
  std::vector<std::uint16_t> codes = std::vector<std::uint16_t>(0x10000);     // 0: none
};

const KsX1001Tables& ksX1001() {
  static const KsX1001Tables tables = [] {
    KsX1001Tables t;
    const CodePage uhc = CodePage::open("windows-949");
    for (unsigned lead = kFirstKsLead; lead <= kLastKsLead; ++lead) {
      if (!isKsLead(lead)) continue;
      const bool symbol = lead <= 0xDE;
      const unsigned firstRow = symbol ? 0x21 + 2 * (lead - 0xD9) : 0x4A + 2 * (lead - 0xE0);
      for (unsigned column = 0; column < kColumns; ++column) {
        const unsigned trail = column < 78 ? 0x31 + column : 0x43 + column;
        // Hangul jamo have Johab codes of their own; their KS X 1001 row is not reached here.
        if (lead == 0xDA && trail >= 0xA1 && trail <= 0xD3) continue;
        const unsigned row = firstRow + column / 94, cell = 0x21 + column % 94;
        const char bytes[2] = {static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
        const std::u16string text = uhc.decode(std::string_view(bytes, 2));
        if (text.size() != 1 || text[0] == 0xFFFD) continue;
        t.units[(lead - kFirstKsLead) * kColumns + column] = text[0];
        // Only windows-949's round-trip mappings write, so no best fit.
        if (uhc.encode(text) == std::string_view(bytes, 2))
          t.codes[text[0]] = static_cast<std::uint16_t>(lead << 8 | trail);
      }
    }
    return t;
  }();
  return tables;
}

std::optional<char32_t> decodeKsX1001(unsigned lead, unsigned trail) {
  if (!isKsLead(lead) || !isKsTrail(trail)) return std::nullopt;
  const unsigned column = trail < 0x91 ? trail - 0x31 : trail - 0x43;  // 0 to 187
  const char16_t unit = ksX1001().units[(lead - kFirstKsLead) * kColumns + column];
  if (unit == 0) return std::nullopt;
  return unit;
}

// True when trail completes a character begun by lead, so that the two are read together.
bool takesTrail(unsigned lead, unsigned trail) {
  if (lead >= 0x84 && lead <= 0xD3) return isHangulTrail(trail);
  return (lead == 0xD8 || isKsLead(lead)) && isKsTrail(trail);
}

}  // namespace

std::optional<char32_t> decodeJohabPair(unsigned char lead, unsigned char trail) {
  if (lead >= 0x84 && lead <= 0xD3) return decodeHangul(unsigned{lead} << 8 | trail);
  return decodeKsX1001(lead, trail);
}

void appendDecodedJohab(std::string_view bytes, std::u16string& out) {
  const std::size_t n = bytes.size();
  out.reserve(out.size() + n);
  for (std::size_t i = 0; i < n;) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
    } else if (i + 1 < n && takesTrail(lead, static_cast<unsigned char>(bytes[i + 1]))) {
      const std::optional<char32_t> c =
          decodeJohabPair(lead, static_cast<unsigned char>(bytes[i + 1]));
      out.push_back(c ? static_cast<char16_t>(*c) : u'\uFFFD');
      i += 2;
    } else {
      out.push_back(u'\uFFFD');
      ++i;
    }
  }
}

std::optional<std::uint16_t> encodeJohab(char16_t unit) {
  if (unit < 0x80) return std::nullopt;
  if (std::optional<std::uint16_t> code = encodeHangul(unit)) return code;
  const std::uint16_t code = ksX1001().codes[unit];
  if (code == 0) return std::nullopt;
  return code;
}

}  // namespace lexdraft
