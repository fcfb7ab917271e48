// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvane {
namespace {

// A stream that holds ASCII alone, as a Latin-1 terminal holds none of the
// Chinese texts.
std::optional<std::string> ascii_only(std::string_view utf8) {
  for (const char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  return std::string(utf8);
}

// A stream that holds every text but the frame's glyph, as GBK does; its
// bytes are the UTF-8 in brackets, to tell converted text from kept.
std::optional<std::string> no_glyph(std::string_view utf8) {
  if (utf8.find("\u266b") != std::string_view::npos) return std::nullopt;
  return "<" + std::string(utf8) + ">";
}

const std::string title = " Orvane - DOS版本  ";

// The texts are UTF-8 whatever the stream; the frame is the byte as it is,
// the glyph where the stream holds it, a blank where it holds the texts but
// not the glyph, and the glyph again where the texts are kept in UTF-8.
TEST(TextsTest, TextsAreUtf8WithTheFrameTheStreamShows) {
  const struct {
    Encoder encode;
    bool glyph;
    const char* frame;
  } cases[] = {{keep_utf8, false, "\x0e"},   {keep_utf8, true, "\u266b"},
               {no_glyph, true, " "},        {no_glyph, false, "\x0e"},
               {ascii_only, true, "\u266b"}, {ascii_only, false, "\x0e"}};
  for (const auto& c : cases) {
    const std::string f = c.frame;
    std::string banner = f;
    banner.append(" ").append(f).append(title).append(f).append(" ").append(f).append("\n\n");
    const Texts texts = make_texts(c.encode, c.glyph);
    EXPECT_TRUE(texts.banner_and_prompt.starts_with(banner)) << texts.banner_and_prompt;
    EXPECT_EQ(texts.result_before, "\n计算结果为:");
    EXPECT_EQ(texts.pause, "请按任意键继续. . .");
  }
}

// Converted for a stream, every text is in its encoding; where it cannot hold
// them all, all stay as they are.
TEST(TextsTest, ConvertedOnceForTheStream) {
  const Texts texts = make_texts(no_glyph, true);
  const Texts converted = texts_for_stream(texts, no_glyph);
  EXPECT_EQ(converted.result_before, "<\n计算结果为:>");
  EXPECT_EQ(converted.invalid, "<" + texts.invalid + ">");
  EXPECT_EQ(converted.banner_and_prompt, "<" + texts.banner_and_prompt + ">");
  const Texts kept = texts_for_stream(texts, ascii_only);
  EXPECT_EQ(kept.banner_and_prompt, texts.banner_and_prompt);
  EXPECT_EQ(kept.divide_by_zero, texts.divide_by_zero);
}

// The quiet form's texts: the value alone on its line, and each error's
// first sentence line.
TEST(TextsTest, QuietTextsAreOneLine) {
  const Texts quiet = quiet_texts(make_texts(keep_utf8, false));
  EXPECT_EQ(quiet.banner_and_prompt, "");
  EXPECT_EQ(quiet.pause, "");
  EXPECT_EQ(quiet.result_before, "");
  EXPECT_EQ(quiet.result_after, "\n");
  EXPECT_EQ(quiet.divide_by_zero, "你输入的表达式存在除数为0，请检查后重新输入。\n");
  EXPECT_EQ(quiet.invalid, "你输入的表达式不符合数学定义。\n");
}

}  // namespace
}  // namespace orvane
