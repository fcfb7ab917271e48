// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/messages_web.h"

#include <string_view>
#include <unordered_map>

#include "text/messages.h"

namespace orvane {
namespace {

// The catalogue's translations, {English, Chinese}, made from po/zh_CN.po.
struct Translation {
  const char* english;
  const char* chinese;
};
constexpr Translation translations[] = {
#include "messages_zh.inc"
};

WebLanguage chosen = WebLanguage::english;

}  // namespace

void set_web_language(WebLanguage language) { chosen = language; }

// A message the catalogue has no translation of stays in English.
const char* message(const char* english) {
  if (chosen == WebLanguage::english) return english;
  static const std::unordered_map<std::string_view, const char*> chinese = [] {
    std::unordered_map<std::string_view, const char*> table;
    for (const Translation& t : translations) table.emplace(t.english, t.chinese);
    return table;
  }();
  const auto found = chinese.find(english);
  return found == chinese.end() ? english : found->second;
}

}  // namespace orvane
