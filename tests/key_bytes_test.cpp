// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/key_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct KeyCase {
  std::string name;
  std::string key;  // the whole key, as a terminal sends it
  KeyEncoding encoding;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyBytesTest : public ::testing::TestWithParam<KeyCase> {};

// Every proper prefix of a key is incomplete and the key itself is complete,
// so a reader that waits while a key is incomplete stops at its last byte.
TEST_P(KeyBytesTest, CompleteExactlyAtTheLastByte) {
  const std::string& key = GetParam().key;
  for (std::size_t size = 1; size < key.size(); ++size) {
    EXPECT_FALSE(key_complete(key.substr(0, size), GetParam().encoding)) << size;
  }
  EXPECT_TRUE(key_complete(key, GetParam().encoding));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBytesTest,
    ::testing::Values(KeyCase{"Letter", "x", KeyEncoding::utf8},
                      KeyCase{"Enter", "\r", KeyEncoding::utf8},
                      KeyCase{"F5", "\x1b[15~", KeyEncoding::utf8},
                      KeyCase{"Up", "\x1b[A", KeyEncoding::utf8},
                      // "@", the lowest final byte of a control sequence
                      KeyCase{"InsertCharacter", "\x1b[2@", KeyEncoding::utf8},
                      KeyCase{"ShiftF5", "\x1b[15;2~", KeyEncoding::utf8},
                      KeyCase{"F1Application", "\x1bOP", KeyEncoding::utf8},
                      KeyCase{"F1LinuxConsole", "\x1b[[A", KeyEncoding::utf8},
                      KeyCase{"AltX", "\x1bx", KeyEncoding::utf8},
                      KeyCase{"AltUp", "\x1b\x1b[A", KeyEncoding::utf8},
                      KeyCase{"TwoByteUtf8", "\xc3\xa9", KeyEncoding::utf8},
                      KeyCase{"ChineseUtf8", "\xe4\xbd\xa0", KeyEncoding::utf8},
                      KeyCase{"EmojiUtf8", "\xf0\x9f\x98\x80", KeyEncoding::utf8},
                      KeyCase{"ChineseGbk", "\xc4\xe3", KeyEncoding::gbk},
                      KeyCase{"FourByteGb18030", "\x81\x30\x81\x30", KeyEncoding::gbk},
                      KeyCase{"AsciiUnderGbk", "5", KeyEncoding::gbk}),
    [](const ::testing::TestParamInfo<KeyCase>& param_info) { return param_info.param.name; });

// An ESC alone may be a key or the start of one: only a timeout tells.
TEST(KeyBytesTest, EscapeAloneWaits) {
  EXPECT_FALSE(key_complete("\x1b", KeyEncoding::utf8));
  EXPECT_FALSE(key_complete("\x1b\x1b", KeyEncoding::utf8));
}

// A byte that cannot start a character is a key of its own.
TEST(KeyBytesTest, StrayBytesAreKeys) {
  EXPECT_TRUE(key_complete("\x80", KeyEncoding::utf8));
  EXPECT_TRUE(key_complete("\xff", KeyEncoding::utf8));
  EXPECT_TRUE(key_complete("\xff", KeyEncoding::gbk));
  EXPECT_TRUE(key_complete("\x80", KeyEncoding::gbk));
}

struct CodesetCase {
  std::string codeset;  // as nl_langinfo(CODESET) names it
  KeyEncoding encoding;
};

void PrintTo(const CodesetCase& c, std::ostream* os) { *os << c.codeset; }

class KeyEncodingTest : public ::testing::TestWithParam<CodesetCase> {};

TEST_P(KeyEncodingTest, FollowsTheCodeset) {
  EXPECT_EQ(key_encoding_for(GetParam().codeset), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(Codesets, KeyEncodingTest,
                         ::testing::Values(CodesetCase{"UTF-8", KeyEncoding::utf8},
                                           CodesetCase{"GBK", KeyEncoding::gbk},
                                           CodesetCase{"GB18030", KeyEncoding::gbk},
                                           CodesetCase{"GB2312", KeyEncoding::gbk},
                                           CodesetCase{"CP936", KeyEncoding::gbk},
                                           CodesetCase{"BIG5", KeyEncoding::gbk},
                                           CodesetCase{"BIG5-HKSCS", KeyEncoding::gbk},
                                           CodesetCase{"ANSI_X3.4-1968", KeyEncoding::utf8},
                                           CodesetCase{"ISO-8859-1", KeyEncoding::utf8}));

}  // namespace
}  // namespace orvane
