// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/json_value.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// Texts that are one JSON value, and texts that are none.
TEST(JsonValueTest, ValuesAndNone) {
  // The raw string leaves the backslash escapes for read_json to decode; the blanks around the
  // object must be accepted.
  const std::optional<JsonValue> read =
      read_json(R"j( {"a":[1,-2.5e1,true,false,null],"b":{"c":"x\"\\\n\u00e9\u4e2d"}} )j");
  ASSERT_TRUE(read);
  const JsonValue* a = read->member("a");
  // Stops the test before the indexing below could run past the array.
  ASSERT_TRUE(a != nullptr && a->kind == JsonValue::Kind::array && a->items.size() == 5);
  EXPECT_EQ(a->items[1].number, -25.0);
  EXPECT_TRUE(a->items[2].boolean);
  EXPECT_EQ(a->items[3].kind, JsonValue::Kind::boolean);
  EXPECT_FALSE(a->items[3].boolean);
  EXPECT_EQ(a->items[4].kind, JsonValue::Kind::null);
  EXPECT_EQ(read->member("b")->member("c")->text, "x\"\\\n\xc3\xa9\xe4\xb8\xad");
  EXPECT_EQ(read->member("none"), nullptr);
  // "1 2" and "{}x" start with a whole value, so what follows it must be refused too.
  for (const char* none : {"", "{", "{\"a\":}", "[1,]", "{\"a\" 1}", "+1", "1 2", "\"a", "tru",
                           "\"\x01\"", "\"\\q\"", "\"\\u12\"", "{}x"}) {
    EXPECT_FALSE(read_json(none)) << none;
  }
  // Depth 2 gives "[[]]", valid JSON at any depth, so only the nesting limit can refuse it.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  EXPECT_TRUE(read_json(nested(64)));
  EXPECT_FALSE(read_json(nested(65))) << "too deep";
}

}  // namespace
}  // namespace orvane
