/*
 * Turns the bytes of a named code page into UTF-16 units and back. open sorts the name into one of
 * four kinds, and each conversion then branches on that kind: lookup tables for single-byte pages,
 * ICU converters for multi-byte ones, and separate functions for Johab and UTF-8. The tables are
 * built inside open and only read afterwards, while the ICU converters change with use and are
 * guarded by a mutex. A character that a table or converter lacks becomes "?" in appendEncoded and
 * a "\U+XXXX" escape in appendEncodedOrEscaped.
 */
#include "foundations/code_page.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "ascii_run.h"
#include "johab.h"

namespace lexdraft {

// Filled by CodePage::open. The tables and the three flags are set for SingleByte only, the two
// converters for MultiByte only; other kinds leave them empty, false and null.
struct CodePage::Impl {
  // Johab has no ICU converter: its own tables, which need no lock.
  enum class Kind { SingleByte, MultiByte, Johab, Utf8 };
  Kind kind = Kind::SingleByte;
  std::string name;
  // Single byte: byte -> unit, and unit -> byte + 1 (0: not in the code page).
  std::array<char16_t, 256> toUnit{};
  // Once built it has 65536 entries, so any unit indexes it without a range check. Byte FF is
  // stored as 256, which is why the entries are wider than a byte.
  std::vector<std::uint16_t> toByte;
  // True when units A0 to FF all encode to the bytes of the same value.
  bool keepsLatin1UpperHalf = false;
  bool asciiIsItself = false;  // bytes 00 to 7F decode to the units of the same value
  bool asciiEncodesAsItself = false;  // and units 00 to 7F encode to the bytes of the same value
  // Multi-byte code pages go through ICU; a converter is not reentrant.
  mutable std::mutex mutex;
  // Owned here and closed by the destructor, as is escapingConverter; the one mutex covers both.
  UConverter* converter = nullptr;
  // The same code page writing "\U+XXXX" for what it lacks.
  UConverter* escapingConverter = nullptr;

  // Either pointer may still be null: open can throw after storing the first converter and before
  // the second exists.
  ~Impl() {
    if (converter) ucnv_close(converter);
    if (escapingConverter) ucnv_close(escapingConverter);
  }
};

namespace {

// Throws when ICU does not know the name; otherwise the caller owns the converter and must close
// it. The name is copied because ucnv_open needs a terminated string, which a view does not
// promise.
UConverter* openConverter(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  std::string n(name);
  UConverter* cnv = ucnv_open(n.c_str(), &status);
  if (U_FAILURE(status) || !cnv) {
    if (cnv) ucnv_close(cnv);
    throw Error("", 0, "unknown code page \"" + n + "\"");
  }
  return cnv;
}

// Builds the byte table from ICU's round-trip mappings. A byte ICU leaves unmapped stands for the
// code unit of the same value, as Windows does for 0x81, 0x8D, 0x8F, 0x90 and 0x9D of windows-1252.
void buildSingleByteTables(UConverter* cnv, CodePage::Impl& impl) {
  impl.toByte.assign(0x10000, 0);
  std::array<bool, 256> mapped{};
  for (int b = 0; b < 256; ++b) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(cnv);
    // With the STOP callback an unmapped byte fails the call instead of decoding to a substitute
    // character, so mapped stays false for it.
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    char in = static_cast<char>(b);
    UChar out[4];
    int32_t len = ucnv_toUChars(cnv, out, 4, &in, 1, &status);
    if (U_SUCCESS(status) && len == 1) {
      impl.toUnit[b] = out[0];
      mapped[b] = true;
    }
  }
  // Where two bytes decode to the same unit, the lower one wins, since only an empty entry is
  // filled.
  for (int b = 0; b < 256; ++b) {
    if (mapped[b] && impl.toByte[impl.toUnit[b]] == 0) impl.toByte[impl.toUnit[b]] = b + 1;
  }
  for (int b = 0; b < 256; ++b) {
    if (mapped[b]) continue;
    // Runs after the real mappings are in, so they take precedence. If byte 81 is unmapped and
    // U+0081 is still free, the two are paired and toByte[0x81] becomes 0x82. If another byte
    // already decodes to U+0081, byte 81 decodes to U+FFFD.
    if (impl.toByte[b] == 0) {
      impl.toUnit[b] = static_cast<char16_t>(b);
      impl.toByte[b] = b + 1;
    } else {
      impl.toUnit[b] = 0xFFFD;
    }
  }
  // Only inverses of byte mappings encode, so no best-fit ever applies.
  for (int b = 0; b < 256; ++b) {
    char16_t u = impl.toUnit[b];
    if (u != 0xFFFD && impl.toByte[u] == 0) impl.toByte[u] = b + 1;
  }
}

// Takes the unit four bits at a time from the top, so the digits are always four and upper case:
// U+00E9 gives "\U+00E9".
void appendEscape(char16_t unit, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char escape[7] = {'\\',
                          'U',
                          '+',
                          kDigits[(unit >> 12) & 0xF],
                          kDigits[(unit >> 8) & 0xF],
                          kDigits[(unit >> 4) & 0xF],
                          kDigits[unit & 0xF]};
  out.append(escape, 7);
}

// ICU calls this for every character the code page lacks (and for lone surrogates).
void writeEscapes(const void*, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                  int32_t length, UChar32, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  std::string escapes;
  // A character above U+FFFF arrives as two code units and gives two escapes: U+1F600 becomes
  // "\U+D83D\U+DE00". The status comes in as an error and must be cleared, or ICU would stop the
  // conversion here.
  for (int32_t i = 0; i < length; ++i) appendEscape(codeUnits[i], escapes);
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, escapes.data(), static_cast<int32_t>(escapes.size()), 0, status);
}

// Johab: ASCII a byte a character, the rest two bytes; what it lacks becomes "?" (one for a
// surrogate pair, as ICU writes) or, escaping, "\U+XXXX" for each code unit.
void appendEncodedJohab(std::u16string_view text, bool escape, std::string& out) {
  const std::size_t n = text.size();
  // Enough when nothing is escaped; a seven-byte escape may make the string grow further.
  out.reserve(out.size() + 2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = text[i];
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (std::optional<std::uint16_t> code = encodeJohab(u)) {
      // The high byte goes first: code 8861 is written as 88, then 61.
      out.push_back(static_cast<char>(*code >> 8));
      out.push_back(static_cast<char>(*code & 0xFF));
    } else if (escape) {
      appendEscape(u, out);
    } else {
      out.push_back('?');
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        ++i;
    }
  }
}

// ICU knows no Johab; these are the names it goes by.
bool namesJohab(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower == "johab" || lower == "x-johab" || lower == "windows-1361";
}

}  // namespace

CodePage CodePage::open(std::string_view name) {
  auto impl = std::make_shared<Impl>();
  impl->name = std::string(name);
  if (namesJohab(name)) {
    impl->kind = Impl::Kind::Johab;
    return CodePage(std::move(impl));
  }
  // Johab has to be dealt with before this point, because openConverter would throw for its name.
  UConverter* cnv = openConverter(name);
  // UTF-8 is converted by the functions of utf8.h, so the converter served only to recognise the
  // name in whatever spelling ICU accepts.
  if (ucnv_getType(cnv) == UCNV_UTF8) {
    ucnv_close(cnv);
    impl->kind = Impl::Kind::Utf8;
    return CodePage(std::move(impl));
  }
  // The converter is needed only while the tables are built, and a page of this kind takes no lock
  // later.
  if (ucnv_getMaxCharSize(cnv) == 1) {
    impl->kind = Impl::Kind::SingleByte;
    buildSingleByteTables(cnv, *impl);
    ucnv_close(cnv);
    impl->asciiIsItself = true;
    for (int b = 0; b < 0x80; ++b)
      impl->asciiIsItself = impl->asciiIsItself && impl->toUnit[b] == b;
    impl->asciiEncodesAsItself = true;
    // Entries hold the byte plus one, hence the u + 1: for "A", unit 41, the entry must be 42.
    for (char16_t u = 0; u < 0x80; ++u)
      impl->asciiEncodesAsItself = impl->asciiEncodesAsItself && impl->toByte[u] == u + 1;
    // True for windows-1252, which agrees with Latin-1 from A0 up; false for windows-1251, where
    // byte C0 is U+0410.
    impl->keepsLatin1UpperHalf = true;
    for (char16_t u = 0xA0; u <= 0xFF; ++u)
      impl->keepsLatin1UpperHalf = impl->keepsLatin1UpperHalf && impl->toByte[u] == u + 1;
    return CodePage(std::move(impl));
  }
  impl->kind = Impl::Kind::MultiByte;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFallback(cnv, false);
  // Replaces the converter's own substitute, so that a missing character is the single byte "?",
  // which encodesAsQuestionMark compares with.
  ucnv_setSubstChars(cnv, "?", 1, &status);
  // Stored before the second converter is opened, so that the destructor closes it should that
  // opening throw.
  impl->converter = cnv;
  impl->escapingConverter = openConverter(name);
  ucnv_setFallback(impl->escapingConverter, false);
  ucnv_setFromUCallBack(impl->escapingConverter, writeEscapes, nullptr, nullptr, nullptr, &status);
  // One check serves both calls that took status: ICU functions do nothing when handed a status
  // that already holds a failure.
  if (U_FAILURE(status)) throw Error("", 0, "cannot set up the code page \"" + impl->name + "\"");
  return CodePage(std::move(impl));
}

// Opened on the first call and kept; later calls copy the same page and do not look the name up
// again.
CodePage CodePage::utf8() {
  static const CodePage page = open("UTF-8");
  return page;
}

CodePage CodePage::windows1252() {
  static const CodePage page = open("windows-1252");
  return page;
}

const std::string& CodePage::name() const {
  return impl_->name;
}
bool CodePage::isSingleByte() const {
  return impl_->kind == Impl::Kind::SingleByte;
}
bool CodePage::isUtf8() const {
  return impl_->kind == Impl::Kind::Utf8;
}
// Johab counts as multi-byte although it has no ICU converter. UTF-8 is neither single-byte nor
// multi-byte here, so callers must ask isUtf8 for it.
bool CodePage::isMultiByte() const {
  return impl_->kind == Impl::Kind::MultiByte || impl_->kind == Impl::Kind::Johab;
}
bool CodePage::keepsLatin1UpperHalf() const {
  return impl_->keepsLatin1UpperHalf;
}

namespace {

// Bytes to units through the code page's table, ASCII runs sixteen at a time where ASCII is
// itself; dst has room for every byte.
void decodeSingleByteInto(const CodePage::Impl& impl, std::string_view bytes, char16_t* dst) {
  const char* src = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  if (impl.asciiIsItself) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      // A set bit means that some byte is 80 or above; the whole block of sixteen then goes
      // through the table.
      if (_mm_movemask_epi8(v) != 0) {
        for (std::size_t k = i; k < i + 16; ++k)
          dst[k] = impl.toUnit[static_cast<unsigned char>(src[k])];
        i += 16;
        continue;
      }
      // Interleaving with zero bytes widens each byte to a unit, 41 to 0041. The low eight bytes
      // fill the first half of the block and the high eight the second.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
      i += 16;
    }
#endif
  }
  // Takes what is left: of 20 bytes the last 4, or all of them when the block loop was not used.
  for (; i < n; ++i) dst[i] = impl.toUnit[static_cast<unsigned char>(src[i])];
}

}  // namespace

std::u16string_view CodePage::decodeReusing(std::string_view bytes, std::u16string& room) const {
  if (impl_->kind == Impl::Kind::Utf8) return decodeUtf8Reusing(bytes, room);
  if (impl_->kind == Impl::Kind::SingleByte) {
    // room only grows, at least doubling, so repeated calls seldom allocate. A room of 100 units
    // becomes 200 for 120 bytes and 300 for 300. It may be longer than the text, so the length to
    // trust is that of the returned view, which lasts until room changes.
    if (room.size() < bytes.size()) room.resize(std::max(bytes.size(), 2 * room.size()));
    decodeSingleByteInto(*impl_, bytes, room.data());
    return std::u16string_view(room.data(), bytes.size());
  }
  room.clear();
  appendDecoded(bytes, room);
  return room;
}

void CodePage::appendDecoded(std::string_view bytes, std::u16string& out) const {
  switch (impl_->kind) {
    case Impl::Kind::Utf8:
      appendDecodedUtf8(bytes, out);
      return;
    case Impl::Kind::SingleByte: {
      const std::size_t start = out.size();
      out.resize(start + bytes.size());
      decodeSingleByteInto(*impl_, bytes, out.data() + start);
      return;
    }
    case Impl::Kind::MultiByte: {
      if (bytes.empty()) return;
      std::lock_guard lock(impl_->mutex);
      UErrorCode status = U_ZERO_ERROR;
      ucnv_resetToUnicode(impl_->converter);
      std::size_t start = out.size();
      // Room for a unit a byte, and one more for the NUL that ICU writes when it fits. The resize
      // after the call cuts that off again, and on failure cuts everything added.
      out.resize(start + bytes.size() + 1);
      int32_t len = ucnv_toUChars(impl_->converter, reinterpret_cast<UChar*>(out.data() + start),
                                  static_cast<int32_t>(bytes.size() + 1), bytes.data(),
                                  static_cast<int32_t>(bytes.size()), &status);
      out.resize(start + (U_SUCCESS(status) ? len : 0));
      return;
    }
    case Impl::Kind::Johab:
      appendDecodedJohab(bytes, out);
      return;
  }
}

void CodePage::appendEncoded(std::u16string_view text, std::string& out) const {
  switch (impl_->kind) {
    case Impl::Kind::Utf8:
      appendEncodedUtf8(text, out);
      return;
    case Impl::Kind::SingleByte: {
      const std::size_t n = text.size();
      const std::size_t start = out.size();
      // One byte a unit is the most that can be written.
      out.resize(start + n);
      char* const first = out.data() + start;
      char* dst = first;
      const std::uint16_t* toByte = impl_->toByte.data();
      for (std::size_t i = 0; i < n; ++i) {
        if (impl_->asciiEncodesAsItself && text[i] < 0x80) {
          // dst never runs ahead of i, so at least n - i bytes remain, as narrowAsciiRun requires.
          // It may store bytes beyond those it counts; they are overwritten later or cut off at
          // the end.
          const std::size_t ascii = narrowAsciiRun(text.data() + i, n - i, dst);
          dst += ascii;
          i += ascii;
        }
        // The run may have reached the end of the text, and then there is no text[i] to read.
        if (i >= n) break;
        char16_t u = text[i];
        std::uint16_t b = toByte[u];
        *dst++ = b ? static_cast<char>(b - 1) : '?';
        // A character above U+FFFF is one character, so one "?".
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
          ++i;
      }
      // Surrogate pairs make the result shorter than the text: "a" and a lacking pair are three
      // units but give the two bytes "a?".
      out.resize(start + static_cast<std::size_t>(dst - first));
      return;
    }
    case Impl::Kind::MultiByte: {
      if (text.empty()) return;
      std::lock_guard lock(impl_->mutex);
      UErrorCode status = U_ZERO_ERROR;
      ucnv_resetFromUnicode(impl_->converter);
      std::size_t start = out.size();
      // Four bytes a unit and four to spare; the length ICU returns decides what is kept.
      std::size_t capacity = text.size() * 4 + 4;
      out.resize(start + capacity);
      int32_t len = ucnv_fromUChars(
          impl_->converter, out.data() + start, static_cast<int32_t>(capacity),
          reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
      out.resize(start + (U_SUCCESS(status) ? len : 0));
      return;
    }
    case Impl::Kind::Johab:
      appendEncodedJohab(text, false, out);
      return;
  }
}

void CodePage::appendEncodedOrEscaped(std::u16string_view text, std::string& out) const {
  switch (impl_->kind) {
    case Impl::Kind::Utf8:
      appendEncodedUtf8(text, out);
      return;
    case Impl::Kind::SingleByte: {
      out.reserve(out.size() + text.size());
      for (char16_t u : text) {
        // Surrogates have no entry in the table, so each half of a pair gets its own escape, where
        // appendEncoded writes one "?" for both.
        std::uint16_t b = impl_->toByte[u];
        if (b != 0) {
          out.push_back(static_cast<char>(b - 1));
        } else {
          appendEscape(u, out);
        }
      }
      return;
    }
    case Impl::Kind::MultiByte: {
      if (text.empty()) return;
      std::lock_guard lock(impl_->mutex);
      UErrorCode status = U_ZERO_ERROR;
      ucnv_resetFromUnicode(impl_->escapingConverter);
      std::size_t start = out.size();
      // An escape takes seven bytes for one code unit.
      std::size_t capacity = text.size() * 7 + 4;
      out.resize(start + capacity);
      int32_t len = ucnv_fromUChars(
          impl_->escapingConverter, out.data() + start, static_cast<int32_t>(capacity),
          reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
      out.resize(start + (U_SUCCESS(status) ? len : 0));
      return;
    }
    case Impl::Kind::Johab:
      appendEncodedJohab(text, true, out);
      return;
  }
}

std::u16string CodePage::decode(std::string_view bytes) const {
  std::u16string out;
  appendDecoded(bytes, out);
  return out;
}

std::string CodePage::encode(std::u16string_view text) const {
  std::string out;
  appendEncoded(text, out);
  return out;
}

// True for "?" itself as well as for a unit that would be replaced by it. The unit is judged
// alone, so half of a surrogate pair counts as replaced.
bool CodePage::encodesAsQuestionMark(char16_t unit) const {
  if (impl_->kind == Impl::Kind::SingleByte) {
    std::uint16_t b = impl_->toByte[unit];
    return b == 0 || b - 1 == '?';
  }
  if (impl_->kind == Impl::Kind::Utf8) return unit == u'?' || (unit >= 0xD800 && unit <= 0xDFFF);
  // Multi-byte pages and Johab have no table here to ask, so the unit is encoded on trial.
  char16_t one[1] = {unit};
  std::string bytes = encode(std::u16string_view(one, 1));
  return bytes == "?";
}

}  // namespace lexdraft
