#include "johab.h"

#include <array>
#include <cstdint>
#include <string>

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

// Symbols (leads D9-DE) and hanja (E0-F9): each lead byte covers two rows of KS X 1001, the
// trail bytes 31-7E and 91-FE one after the other.
std::optional<char32_t> decodeKsX1001(unsigned lead, unsigned trail) {
  const bool symbol = lead >= 0xD9 && lead <= 0xDE;
  const bool hanja = lead >= 0xE0 && lead <= 0xF9;
  if (!symbol && !hanja) return std::nullopt;
  if (trail < 0x31 || (trail > 0x7E && trail < 0x91) || trail == 0xFF) return std::nullopt;
  // Hangul jamo have Johab codes of their own; their KS X 1001 row is not reached from here.
  if (lead == 0xDA && trail >= 0xA1 && trail <= 0xD3) return std::nullopt;
  const unsigned column = trail < 0x91 ? trail - 0x31 : trail - 0x43;  // 0 to 187
  const unsigned firstRow = symbol ? 0x21 + 2 * (lead - 0xD9) : 0x4A + 2 * (lead - 0xE0);
  const unsigned row = firstRow + column / 94;
  const unsigned cell = 0x21 + column % 94;
  static const CodePage ksx1001 = CodePage::open("windows-949");
  const char bytes[2] = {static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
  std::u16string text = ksx1001.decode(std::string_view(bytes, 2));
  if (text.size() != 1 || text[0] == 0xFFFD) return std::nullopt;
  return text[0];
}

}  // namespace

std::optional<char32_t> decodeJohabPair(unsigned char lead, unsigned char trail) {
  if (lead >= 0x84 && lead <= 0xD3) return decodeHangul(unsigned{lead} << 8 | trail);
  return decodeKsX1001(lead, trail);
}

}  // namespace lexdraft
