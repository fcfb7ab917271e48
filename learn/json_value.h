// SPDX-License-Identifier: GPL-3.0-or-later
// A JSON text read back, as the records this program writes are: objects,
// arrays, strings, numbers, true, false and null.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct JsonValue {
  enum class Kind : std::uint8_t { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  double number = 0.0;
  std::string text;  // a string's, UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue, std::less<>> members;

  // Returns the member `key` of an object; nullptr where there is none.
  const JsonValue* member(std::string_view key) const;
};

// Reads `text`, one JSON value with blanks around it; nullopt where it is
// none (or nests deeper than 64).
std::optional<JsonValue> read_json(std::string_view text);

}  // namespace orvane
