// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The keys a view tells apart, as the terminals send them: xterm's and
// tmux's in both cursor modes, rxvt's and the Linux console's Home and End.
TEST(KeyOfTest, BuiltInFormsOfTheTerminals) {
  using K = Key::Kind;
  const struct {
    const char* bytes;
    K kind;
  } cases[] = {{"\r", K::enter},          {"\n", K::enter},        {"\x7f", K::backspace},
               {"\b", K::backspace},      {"\x1b", K::escape},     {"\x1b[D", K::left},
               {"\x1bOD", K::left},       {"\x1b[C", K::right},    {"\x1bOC", K::right},
               {"\x1b[A", K::up},         {"\x1bOA", K::up},       {"\x1b[B", K::down},
               {"\x1bOB", K::down},       {"\x1b[5~", K::page_up}, {"\x1b[6~", K::page_down},
               {"\x1b[H", K::home},       {"\x1bOH", K::home},     {"\x1b[1~", K::home},
               {"\x1b[7~", K::home},      {"\x1b[F", K::end},      {"\x1bOF", K::end},
               {"\x1b[4~", K::end},       {"\x1b[8~", K::end},     {"\x1b[15~", K::other},
               {"\xe4\xb8\xad", K::other}};
  const std::vector<NamedKey> named = built_in_keys();
  for (const auto& c : cases) {
    EXPECT_EQ(key_of(c.bytes, named).kind, c.kind) << testing::PrintToString(std::string(c.bytes));
  }
  const Key letter = key_of("q", named);
  EXPECT_EQ(letter.kind, K::character);
  EXPECT_EQ(letter.character, 'q');
}

// A terminal's own form, from its terminfo entry, comes before the built-in
// ones: the same bytes may mean another key there.
TEST(KeyOfTest, TheTerminalsOwnFormsComeFirst) {
  std::vector<NamedKey> named{{"\x1b[1~", Key::Kind::end}};
  for (NamedKey& key : built_in_keys()) named.push_back(std::move(key));
  EXPECT_EQ(key_of("\x1b[1~", named).kind, Key::Kind::end);
}

// What a key asks for at the "more" line, on every platform: Enter a row, q,
// Q, Esc and the end of input skip, a new size lays out again, any other key
// pages.
TEST(MoreKeyTest, EachKeyAsksForOneThing) {
  using K = Key::Kind;
  const struct {
    Key key;
    MoreKey more;
  } cases[] = {{{K::enter}, MoreKey::row},           {{K::escape}, MoreKey::skip},
               {{K::end_of_input}, MoreKey::skip},   {{K::character, 'q'}, MoreKey::skip},
               {{K::character, 'Q'}, MoreKey::skip}, {{K::resized}, MoreKey::resized},
               {{K::character, ' '}, MoreKey::page}, {{K::character, 'x'}, MoreKey::page},
               {{K::right}, MoreKey::page},          {{K::page_down}, MoreKey::page},
               {{K::other}, MoreKey::page}};
  for (const auto& c : cases) {
    EXPECT_EQ(more_key_of(c.key), c.more) << static_cast<int>(c.key.kind) << " " << c.key.character;
  }
}

}  // namespace
}  // namespace orvane
