// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_bytes.h"

namespace orvane {
namespace {

constexpr char escape = '\x1b';

unsigned byte_at(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// Control sequence: ESC [, parameter and intermediate bytes, then one final
// byte from 0x40 to 0x7E. The Linux console's ESC [ [ A (F1 to F5) has one
// more byte after its second "[".
bool control_sequence_complete(std::string_view bytes) {
  std::size_t at = 2;
  if (bytes.size() > at && bytes[at] == '[') ++at;
  for (; at < bytes.size(); ++at) {
    if (byte_at(bytes, at) >= 0x40 && byte_at(bytes, at) <= 0x7e) return true;
  }
  return false;
}

// Length of the character a UTF-8 lead byte starts (1 for ASCII and for a byte
// that cannot start a character).
std::size_t utf8_length(unsigned lead) {
  if (lead >= 0xf0 && lead <= 0xf7) return 4;
  if (lead >= 0xe0) return lead <= 0xef ? 3 : 1;
  if (lead >= 0xc0) return 2;
  return 1;
}

// GBK: a lead byte 0x81 to 0xFE and one trail byte; GB18030's four-byte form
// has a digit as its second byte.
std::size_t gbk_length(std::string_view bytes) {
  if (byte_at(bytes, 0) < 0x81 || byte_at(bytes, 0) == 0xff) return 1;
  if (bytes.size() < 2) return 2;
  return bytes[1] >= '0' && bytes[1] <= '9' ? 4 : 2;
}

bool character_complete(std::string_view bytes, KeyEncoding encoding) {
  const std::size_t length =
      encoding == KeyEncoding::utf8 ? utf8_length(byte_at(bytes, 0)) : gbk_length(bytes);
  return bytes.size() >= length;
}

}  // namespace

KeyEncoding key_encoding_for(std::string_view codeset) {
  const bool double_byte =
      codeset.starts_with("GB") || codeset == "CP936" || codeset.starts_with("BIG5");
  return double_byte ? KeyEncoding::gbk : KeyEncoding::utf8;
}

bool key_complete(std::string_view bytes, KeyEncoding encoding) {
  if (bytes[0] != escape) return character_complete(bytes, encoding);
  if (bytes.size() == 1) return false;
  if (bytes[1] == '[') return control_sequence_complete(bytes);
  if (bytes[1] == 'O') return bytes.size() >= 3;
  return key_complete(bytes.substr(1), encoding);  // Alt: ESC before a key
}

std::vector<NamedKey> built_in_keys() {
  using K = Key::Kind;
  return {{"\r", K::enter},     {"\n", K::enter},        {"\x7f", K::backspace},
          {"\b", K::backspace}, {"\x1b", K::escape},     {"\x1b[D", K::left},
          {"\x1bOD", K::left},  {"\x1b[C", K::right},    {"\x1bOC", K::right},
          {"\x1b[A", K::up},    {"\x1bOA", K::up},       {"\x1b[B", K::down},
          {"\x1bOB", K::down},  {"\x1b[5~", K::page_up}, {"\x1b[6~", K::page_down},
          {"\x1b[H", K::home},  {"\x1bOH", K::home},     {"\x1b[1~", K::home},
          {"\x1b[7~", K::home}, {"\x1b[F", K::end},      {"\x1bOF", K::end},
          {"\x1b[4~", K::end},  {"\x1b[8~", K::end},     {"\x0c", K::redraw}};
}

Key key_of(std::string_view bytes, const std::vector<NamedKey>& named) {
  for (const NamedKey& key : named) {
    if (bytes == key.bytes) return {key.kind};
  }
  if (bytes.size() == 1 && bytes[0] >= 0x20 && bytes[0] < 0x7f) {
    return {Key::Kind::character, bytes[0]};
  }
  return {Key::Kind::other};
}

// The shortest start of what is held that is a whole key; a longer one than
// any terminal sends is taken as whole, so that no stray bytes hold the rest.
std::optional<Key> KeyDecoder::next() {
  constexpr std::size_t longest = 64;
  for (std::size_t length = 1; length <= held_.size(); ++length) {
    const std::string_view bytes = std::string_view(held_).substr(0, length);
    if (length < longest && !key_complete(bytes, encoding_)) continue;
    const Key key = key_of(bytes, named_);
    held_.erase(0, length);
    return key;
  }
  return std::nullopt;
}

std::optional<Key> KeyDecoder::give_up_waiting() {
  if (held_.empty()) return std::nullopt;
  const Key key = key_of(held_, named_);
  held_.clear();
  return key;
}

}  // namespace orvane
