// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/json_value.h"

#include <charconv>
#include <cstdint>

#include "engine/double_text.h"

namespace orvane {
namespace {

// Parses a JSON text by recursive descent into a tree of JsonValue. read_json sets a JsonReader on
// the text and calls whole(), which reads one value and accepts it only if nothing but blanks
// follows. next() chooses by the first character what to read, and object() and array() call it
// again one level deeper for their contents. They all share at_, the first byte not yet read,
// which only moves forward. A failure at any level is handed straight up and ends the reading.
constexpr int most_depth = 64;

// Reads one value at a time from the text, by JSON's grammar.
class JsonReader {
 public:
  // Keeps a view, so the text must outlive the reader; the values read hold copies of their own.
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> whole() {
    std::optional<JsonValue> value = next(0);
    skip_blanks();
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skip_blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      ++at_;
    }
  }

  bool take(std::string_view word) {
    // Near the end substr gives a shorter piece, which does not match. What follows the word is
    // not looked at: in "nullx" the word is taken, and the caller then refuses the "x".
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::optional<JsonValue> next(int depth) {
    // Depth counts from 0, so 0 to 63 pass. The limit also bounds the recursion through object()
    // and array().
    if (depth >= most_depth) return std::nullopt;  // the 65th level
    skip_blanks();
    if (at_ == text_.size()) return std::nullopt;
    JsonValue value;
    const char c = text_[at_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::string;
      if (!string(value.text)) return std::nullopt;
      return value;
    }
    // A fresh JsonValue is already of kind null.
    if (take("null")) return value;
    for (const bool truth : {true, false}) {
      if (take(truth ? "true" : "false")) {
        value.kind = JsonValue::Kind::boolean;
        value.boolean = truth;
        return value;
      }
    }
    value.kind = JsonValue::Kind::number;
    const char* first = text_.data() + at_;
    const auto [end, error] = read_double(first, text_.data() + text_.size(), value.number);
    // JSON has no leading plus sign, so one is refused here whatever read_double makes of it.
    if (error != std::errc() || end == first || *first == '+') return std::nullopt;
    at_ += static_cast<std::size_t>(end - first);
    return value;
  }

  std::optional<JsonValue> object(int depth) {
    JsonValue value;
    value.kind = JsonValue::Kind::object;
    ++at_;
    skip_blanks();
    // The empty object is settled before the loop. After a comma the loop insists on a key, so
    // {"a":1,} is refused.
    if (take("}")) return value;
    for (;;) {
      skip_blanks();
      std::string key;
      if (at_ == text_.size() || text_[at_] != '"' || !string(key)) return std::nullopt;
      skip_blanks();
      if (!take(":")) return std::nullopt;
      std::optional<JsonValue> member = next(depth + 1);
      if (!member) return std::nullopt;
      // Where a key comes twice, the later value replaces the earlier.
      value.members[key] = std::move(*member);
      skip_blanks();
      if (take("}")) return value;
      if (!take(",")) return std::nullopt;
    }
  }

  std::optional<JsonValue> array(int depth) {
    JsonValue value;
    value.kind = JsonValue::Kind::array;
    ++at_;
    skip_blanks();
    if (take("]")) return value;
    for (;;) {
      std::optional<JsonValue> item = next(depth + 1);
      if (!item) return std::nullopt;
      value.items.push_back(std::move(*item));
      skip_blanks();
      if (take("]")) return value;
      if (!take(",")) return std::nullopt;
    }
  }

  // A string from its opening quote; \uXXXX below U+0080 and the one-letter
  // escapes, as this program writes them, and any other \uXXXX as UTF-8.
  bool string(std::string& text) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Without the cast, bytes of UTF-8 from 0x80 up would be negative where char is signed, and
      // would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (at_ == text_.size()) return false;
      const char escape = text_[at_++];
      switch (escape) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
          unsigned code = 0;
          const char* first = text_.data() + at_;
          if (text_.size() - at_ < 4) return false;
          const auto [end, error] = std::from_chars(first, first + 4, code, 16);
          if (error != std::errc() || end != first + 4) return false;
          at_ += 4;
          append_utf8(text, code);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  // Four hexadecimal digits give at most 0xFFFF, so three bytes are enough. U+00E9 becomes C3 A9,
  // and U+20AC becomes E2 82 AC.
  static void append_utf8(std::string& text, unsigned code) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xc0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      text += static_cast<char>(0xe0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      text += static_cast<char>(0x80 | (code & 0x3f));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// The pointer leads into this value's own map and is good only while the value lives unchanged. A
// value that is no object has no members, so the answer is nullptr.
const JsonValue* JsonValue::member(std::string_view key) const {
  const auto found = members.find(key);
  return found == members.end() ? nullptr : &found->second;
}

std::optional<JsonValue> read_json(std::string_view text) { return JsonReader(text).whole(); }

}  // namespace orvane
