// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings of a POSIX system, with iconv from the C library.
#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <memory>

#include "text/encoding.h"

namespace orvane {
namespace {

using Converter = std::shared_ptr<void>;

// Opens one iconv descriptor, closed with its last owner; null where the
// system cannot convert between the two.
Converter open_converter(const std::string& to, const std::string& from) {
  iconv_t converter = iconv_open(to.c_str(), from.c_str());
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return {converter, [](void* open) { iconv_close(open); }};
}

// What a conversion does with the bytes it cannot convert.
enum class Unconverted {
  keep,               // copy a byte that starts no character, and go on after it
  keep_invalid_utf8,  // that for a byte that starts no UTF-8 character; stop at a character
};

// Converts `text` into `output`; returns false where it stopped at a
// character the target cannot hold.
bool convert(void* converter, std::string_view text, std::string& output, Unconverted unconverted) {
  std::string input(text);
  char* in = input.data();
  std::size_t in_left = input.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  while (in_left > 0) {
    char buffer[256];
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    output.append(buffer, sizeof buffer - out_left);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (unconverted == Unconverted::keep_invalid_utf8 &&
        first_utf8_character({in, in_left}).length != 0) {
      return false;  // a character with no form in the target
    }
    output += *in++;
    --in_left;
  }
  return true;
}

// GBK, GB18030, and GB2312 and CP936 of the same family.
bool is_chinese_codeset(const std::string& codeset) {
  return codeset.starts_with("GB") || codeset == "CP936";
}

}  // namespace

Encoding encoding_for(const std::string& codeset) {
  const AmbiguousWidth ambiguous =
      is_chinese_codeset(codeset) ? AmbiguousWidth::wide : AmbiguousWidth::narrow;
  const Converter to_codeset = codeset == "UTF-8" ? nullptr : open_converter(codeset, "UTF-8");
  const Converter to_utf8 = codeset == "UTF-8" ? nullptr : open_converter("UTF-8", codeset);
  if (!to_codeset || !to_utf8) return {keep_utf8, keep_bytes, ambiguous};
  return {[to_codeset](std::string_view utf8) -> std::optional<std::string> {
            std::string bytes;
            if (!convert(to_codeset.get(), utf8, bytes, Unconverted::keep_invalid_utf8)) {
              return std::nullopt;
            }
            return bytes;
          },
          [to_utf8](std::string_view bytes) {
            std::string utf8;
            (void)convert(to_utf8.get(), bytes, utf8, Unconverted::keep);
            return utf8;
          },
          ambiguous, false};
}

Encoding locale_encoding() {
  (void)std::setlocale(LC_CTYPE, "");  // LC_CTYPE only: no number is read by the locale's rules
  return encoding_for(nl_langinfo(CODESET));
}

}  // namespace orvane
