// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_bytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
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
// tmux's in both cursor modes, rxvt's and the Linux console's Home and End;
// then keys that are none of them.
struct KeyForm {
  const char* bytes;
  Key::Kind kind;
};
constexpr KeyForm key_forms[] = {
    {"\r", Key::Kind::enter},        {"\n", Key::Kind::enter},
    {"\x7f", Key::Kind::backspace},  {"\b", Key::Kind::backspace},
    {"\x1b[D", Key::Kind::left},     {"\x1bOD", Key::Kind::left},
    {"\x1b[C", Key::Kind::right},    {"\x1bOC", Key::Kind::right},
    {"\x1b[A", Key::Kind::up},       {"\x1bOA", Key::Kind::up},
    {"\x1b[B", Key::Kind::down},     {"\x1bOB", Key::Kind::down},
    {"\x1b[5~", Key::Kind::page_up}, {"\x1b[6~", Key::Kind::page_down},
    {"\x1b[H", Key::Kind::home},     {"\x1bOH", Key::Kind::home},
    {"\x1b[1~", Key::Kind::home},    {"\x1b[7~", Key::Kind::home},
    {"\x1b[F", Key::Kind::end},      {"\x1bOF", Key::Kind::end},
    {"\x1b[4~", Key::Kind::end},     {"\x1b[8~", Key::Kind::end},
    {"\x1b[15~", Key::Kind::other},  {"\xe4\xb8\xad", Key::Kind::other},
    {"\x1bx", Key::Kind::other},     {"q", Key::Kind::character},
    {"\x1b", Key::Kind::escape},  // last: an ESC before a key is Alt
};

TEST(KeyOfTest, BuiltInFormsOfTheTerminals) {
  using K = Key::Kind;
  const auto& cases = key_forms;
  const std::vector<NamedKey> named = built_in_keys();
  for (const auto& c : cases) {
    EXPECT_EQ(key_of(c.bytes, named).kind, c.kind) << testing::PrintToString(std::string(c.bytes));
  }
  const Key letter = key_of("q", named);
  EXPECT_EQ(letter.kind, K::character);
  EXPECT_EQ(letter.character, 'q');
}

// The decoder hands out every key of a stream, however the bytes come: all
// in one read or one byte at a time; an ESC alone only once the wait for
// more has passed, and a key held down as that many keys.
TEST(KeyDecoderTest, EveryKeyOfAStream) {
  std::string stream;
  std::vector<Key::Kind> kinds;
  for (const KeyForm& form : key_forms) {
    stream += form.bytes;
    kinds.push_back(form.kind);
  }
  for (const bool byte_by_byte : {false, true}) {
    KeyDecoder decoder(KeyEncoding::utf8, built_in_keys());
    std::vector<Key::Kind> read;
    for (std::size_t at = 0; at < stream.size(); at += byte_by_byte ? 1 : stream.size()) {
      decoder.feed(std::string_view(stream).substr(at, byte_by_byte ? 1 : stream.size()));
      while (const std::optional<Key> key = decoder.next()) read.push_back(key->kind);
    }
    EXPECT_TRUE(decoder.holds()) << "the ESC waits";
    read.push_back(decoder.give_up_waiting().value_or(Key{}).kind);
    EXPECT_FALSE(decoder.holds());
    EXPECT_EQ(read, kinds) << byte_by_byte;
  }
  KeyDecoder decoder(KeyEncoding::gbk, built_in_keys());
  decoder.feed("\x1b[C\x1b[C\x1b[C\xc4\xe3q");
  for (const Key::Kind kind : {Key::Kind::right, Key::Kind::right, Key::Kind::right,
                               Key::Kind::other, Key::Kind::character}) {
    EXPECT_EQ(decoder.next().value_or(Key{Key::Kind::end_of_input}).kind, kind);
  }
  EXPECT_FALSE(decoder.next().has_value());
  EXPECT_FALSE(decoder.give_up_waiting().has_value());
}

// A terminal's own form, from its terminfo entry, comes before the built-in
// ones: the same bytes may mean another key there.
TEST(KeyOfTest, TheTerminalsOwnFormsComeFirst) {
  std::vector<NamedKey> named{{"\x1b[1~", Key::Kind::end}};
  for (NamedKey& key : built_in_keys()) named.push_back(std::move(key));
  EXPECT_EQ(key_of("\x1b[1~", named).kind, Key::Kind::end);
}

}  // namespace
}  // namespace orvane
