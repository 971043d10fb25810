// Cutting a long value into chunks by the bytes they take in a multi-byte code page, where a
// character may take two bytes and a count of characters says little about a line's length.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "foundations/code_page.h"

namespace lexdraft {

// CAD programs keep MTEXT chunks to about 250 bytes.
inline constexpr std::size_t kMaxChunkBytes = 250;

// Where to cut value so that each chunk takes at most maxBytes bytes in the code page: the
// positions (in code units from the start of value) where the second and later chunks begin;
// none when the whole value fits. A cut never falls inside a character (a surrogate pair), an
// escape ("\U+XXXX", "\M+NXXXX"), or a backslash or "^" and the character after it ("\P", "\L",
// "\\", "^I"...). Each chunk holds at least one of these units, even one longer than maxBytes.
std::vector<std::size_t> chunkCutsByBytes(std::u16string_view value, const CodePage& page,
                                          std::size_t maxBytes = kMaxChunkBytes);

}  // namespace lexdraft
