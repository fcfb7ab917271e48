// SPDX-License-Identifier: GPL-3.0-or-later
// The encoders of a POSIX system, with iconv from the C library.
#include <iconv.h>

#include <memory>

#include "console/encoder.h"

namespace orvane {
namespace {

// Converts with one iconv descriptor, opened once; nullopt where a character
// has no form in the target.
std::optional<std::string> convert(iconv_t converter, std::string_view text) {
  std::string input(text);
  std::string output(input.size() * 4 + 16, '\0');
  char* in = input.data();
  std::size_t in_left = input.size();
  char* out = output.data();
  std::size_t out_left = output.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  if (result == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  output.resize(output.size() - out_left);
  return output;
}

}  // namespace

Encoder encoder_for(const std::string& codeset) {
  if (codeset == "UTF-8") return keep_utf8;
  iconv_t converter = iconv_open(codeset.c_str(), "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) return keep_utf8;
  const std::shared_ptr<void> owner(converter, [](void* open) { iconv_close(open); });
  return [owner](std::string_view text) { return convert(owner.get(), text); };
}

}  // namespace orvane
