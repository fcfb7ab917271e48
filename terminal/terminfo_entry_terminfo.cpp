// SPDX-License-Identifier: GPL-3.0-or-later
// TERM's entry with ncurses' libtinfo. term.h defines many short macros, so
// it stays in this file, after every other header.
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "terminal/terminfo_entry.h"

// clang-format off
#include <term.h>
// clang-format on

namespace orvane {
namespace {

// A capability the entry lacks is null, one it cancels is (char*)-1.
bool named(const char* sent) {
  return sent != nullptr && reinterpret_cast<std::intptr_t>(sent) != -1;
}

// The entry set up by setupterm, the current terminal until it is deleted.
class TinfoEntry final : public TerminfoEntry {
 public:
  TinfoEntry() = default;
  TinfoEntry(const TinfoEntry&) = delete;
  TinfoEntry& operator=(const TinfoEntry&) = delete;
  ~TinfoEntry() override { (void)del_curterm(cur_term); }

  const char* string(const char* name) const override {
    const char* sent = tigetstr(name);
    return named(sent) && *sent != '\0' ? sent : nullptr;
  }
  int number(const char* name) const override { return tigetnum(name); }
};

}  // namespace

std::unique_ptr<TerminfoEntry> terminfo_entry() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return nullptr;  // 0 is curses.h's OK
  return std::make_unique<TinfoEntry>();
}

}  // namespace orvane
