// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

struct EncodeCase {
  std::string codeset;
  std::string utf8;
  std::optional<std::string> bytes;  // nullopt: the codeset cannot hold it
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.codeset << " " << c.utf8; }

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

// A text leaves in the stream's encoding, or not at all where a character has
// no form there; a byte that starts no UTF-8 character passes as it is (a
// command-line argument that was not in the locale's encoding).
TEST_P(EncodeTest, TextOnItsWayOut) {
  EXPECT_EQ(encoding_for(GetParam().codeset).encode(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Codesets, EncodeTest,
                         ::testing::Values(EncodeCase{"UTF-8", "中\xff", "中\xff"},
                                           EncodeCase{"GBK", "1+中#", "1+\xd6\xd0#"},
                                           EncodeCase{"GBK", "\u266b", std::nullopt},
                                           EncodeCase{"GBK",
                                                      "a\xff"
                                                      "b",
                                                      "a\xff"
                                                      "b"},
                                           EncodeCase{"GB18030", "\u266b", "\x81\x37\xac\x39"},
                                           EncodeCase{"ISO-8859-1", "caf\u00e9", "caf\xe9"},
                                           EncodeCase{"ISO-8859-1", "步骤", std::nullopt},
                                           EncodeCase{"ANSI_X3.4-1968", "\u2026", std::nullopt},
                                           EncodeCase{"NO-SUCH-CODESET", "步骤", "步骤"}));

// The stream's bytes come in as UTF-8; what is no character of the stream's
// encoding stays as it was, byte for byte, and goes out again unchanged.
TEST(DecodeTest, BytesComeInAsUtf8) {
  const Encoding gbk = encoding_for("GBK");
  EXPECT_EQ(gbk.decode("2*\xd6\xd0"
                       "3#"),
            "2*中3#");
  EXPECT_EQ(gbk.decode("\xd6"), "\xd6") << "a character cut short";
  EXPECT_EQ(gbk.decode("a\xffz"), "a\xffz");
  EXPECT_EQ(gbk.encode(gbk.decode("x\xd6\xd0\xffy")), "x\xd6\xd0\xffy");
  EXPECT_EQ(encoding_for("UTF-8").decode("\xe4\xb8"), "\xe4\xb8");
  EXPECT_EQ(encoding_for("ISO-8859-1").decode("caf\xe9"), "caf\u00e9");
}

TEST(DecodeTest, AmbiguousCharactersAreWideUnderTheChineseCodesets) {
  for (const char* codeset : {"GBK", "GB18030", "GB2312", "CP936"}) {
    EXPECT_EQ(encoding_for(codeset).ambiguous, AmbiguousWidth::wide) << codeset;
  }
  for (const char* codeset : {"UTF-8", "ISO-8859-1", "ANSI_X3.4-1968", "BIG5"}) {
    EXPECT_EQ(encoding_for(codeset).ambiguous, AmbiguousWidth::narrow) << codeset;
  }
}

TEST(DecodeTest, HoldsTellsWhatTheStreamCanShow) {
  EXPECT_TRUE(encoding_for("GBK").holds("请尝试执行\u201corvane --help\u201d"));
  EXPECT_FALSE(encoding_for("ISO-8859-1").holds("无法读取输入"));
}

}  // namespace
}  // namespace orvane
