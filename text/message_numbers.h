// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's messages by number: each English text of the source and
// the number of its string in the executable's string tables. Both are
// generated from po/zh_CN.po at build time (po/make_string_tables.py).
#pragma once

#include <cstddef>

namespace orvane {

struct MessageNumber {
  const char* english;
  unsigned number;
};

extern const MessageNumber message_numbers[];  // sorted by the English text's bytes
extern const std::size_t message_number_count;

}  // namespace orvane
