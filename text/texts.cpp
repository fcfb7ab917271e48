// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/texts.h"

#include <array>
#include <optional>
#include <utility>

namespace orvane {
namespace {

// The texts as they stand, in UTF-8; "{frame}" marks where the frame goes once
// the text is converted (the mark is ASCII, as in every console encoding).
struct SourceText {
  std::string Texts::*field;
  std::string_view utf8;
};

constexpr std::string_view frame_mark = "{frame}";

const std::array<SourceText, 8> source_texts{{
    {&Texts::banner_and_prompt,
     "{frame} {frame} Orvane - DOS版本  {frame} {frame}\n\n"  // the banner
     "请输入表达式，以#号结束后回车。程序将计算出结果。\n"
     "按Ctrl + c 或者Ctrl + Break退出程序。\n"
     "-------------------------------------\n"},
    {&Texts::result_before, "\n计算结果为:"},
    {&Texts::result_after, "。\n"},
    {&Texts::missing_terminator, "\n错误：\n你输入的表达式末尾没有结束符#，请重新输入。\n"},
    {&Texts::divide_by_zero, "\n错误：\n你输入的表达式存在除数为0，请检查后重新输入。\n"},
    {&Texts::unbalanced, "\n错误：\n你输入的表达式括号不匹配，请检查后重新输入。\n"},
    {&Texts::invalid,
     "\n错误：\n你输入的表达式不符合数学定义。\n"
     "如：1+/2或者6-*2或者()2+1等等 ，请检查后重新输入。\n"},
    {&Texts::pause, "请按任意键继续. . ."},
}};

std::string with_frame(std::string_view text, std::string_view frame) {
  std::string out;
  for (std::size_t at = text.find(frame_mark); at != std::string_view::npos;
       at = text.find(frame_mark)) {
    out.append(text.substr(0, at)).append(frame);
    text.remove_prefix(at + frame_mark.size());
  }
  return out.append(text);
}

// Returns true when `encode` holds every text.
bool holds_all(const Encoder& encode) {
  for (const SourceText& source : source_texts) {
    if (!encode(source.utf8)) return false;
  }
  return true;
}

// The frame where the texts cannot all be held is the glyph of UTF-8, in
// which they are then written.
std::string frame_for(const Encoder& encode, bool frame_as_glyph) {
  if (!frame_as_glyph) return "\x0e";
  constexpr std::string_view glyph = "\u266b";
  if (!holds_all(encode)) return std::string(glyph);
  return encode(glyph) ? std::string(glyph) : " ";
}

// Returns the first line of an error's sentence: the text is a line feed, the
// "错误：" line, then the sentence's lines. A line feed byte never stands
// inside a character of the console encodings, so the bytes are cut as they are.
std::string error_sentence(const std::string& text) {
  const std::size_t start = text.find('\n', 1) + 1;
  return text.substr(start, text.find('\n', start) + 1 - start);
}

}  // namespace

Texts quiet_texts(const Texts& texts) {
  Texts quiet;
  quiet.result_after = "\n";
  quiet.missing_terminator = error_sentence(texts.missing_terminator);
  quiet.divide_by_zero = error_sentence(texts.divide_by_zero);
  quiet.unbalanced = error_sentence(texts.unbalanced);
  quiet.invalid = error_sentence(texts.invalid);
  return quiet;
}

Texts make_texts(const Encoder& encode, bool frame_as_glyph) {
  const std::string frame = frame_for(encode, frame_as_glyph);
  Texts texts;
  for (const SourceText& source : source_texts)
    texts.*source.field = with_frame(source.utf8, frame);
  return texts;
}

Texts texts_for_stream(const Texts& texts, const Encoder& encode) {
  Texts converted;
  for (const SourceText& source : source_texts) {
    std::optional<std::string> text = encode(texts.*source.field);
    if (!text) return texts;
    converted.*source.field = std::move(*text);
  }
  return converted;
}

}  // namespace orvane
