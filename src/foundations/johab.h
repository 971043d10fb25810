// Johab (Korean, code page 1361), which ICU has no converter for: its two-byte characters.
#pragma once

#include <optional>

namespace lexdraft {

// The character a Johab lead and trail byte stand for; nullopt when they are none. Hangul
// syllables and lone jamo come from the bytes' bit fields, symbols and hanja from KS X 1001.
std::optional<char32_t> decodeJohabPair(unsigned char lead, unsigned char trail);

}  // namespace lexdraft
