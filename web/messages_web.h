// SPDX-License-Identifier: GPL-3.0-or-later
// The page's messages: English as the source writes them, or Simplified
// Chinese from the same catalogue as the console's (po/zh_CN.po), which the
// build turns into a table.
#pragma once

#include <cstdint>

namespace orvane {

enum class WebLanguage : std::uint8_t { english, chinese };

// Chooses the language message() answers in.
void set_web_language(WebLanguage language);

}  // namespace orvane
