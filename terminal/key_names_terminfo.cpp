// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a terminal sends, as its terminfo entry names them (ncurses'
// libtinfo, which readline already uses). term.h defines many short macros,
// so it stays in this file, after every other header.
#include <cstdint>

#include "terminal/key_bytes.h"
// clang-format off
#include <term.h>
#include <unistd.h>
// clang-format on

namespace orvane {

// Reads the entry of TERM and lets it go again, so that readline later finds
// no terminal set up but its own.
std::vector<NamedKey> terminal_keys() {
  std::vector<NamedKey> keys;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) == 0) {  // 0 is curses.h's OK
    using K = Key::Kind;
    const struct {
      const char* name;
      K kind;
    } capabilities[] = {{"khome", K::home},  {"kend", K::end},     {"kcub1", K::left},
                        {"kcuf1", K::right}, {"kcuu1", K::up},     {"kcud1", K::down},
                        {"kpp", K::page_up}, {"knp", K::page_down}};
    for (const auto& [name, kind] : capabilities) {
      const char* sent = tigetstr(name);
      // A capability the entry lacks is null, one it cancels is (char*)-1.
      const bool named = sent != nullptr && reinterpret_cast<std::intptr_t>(sent) != -1;
      if (named && *sent != '\0') {
        keys.push_back({sent, kind});
      }
    }
    (void)del_curterm(cur_term);
  }
  for (NamedKey& key : built_in_keys()) keys.push_back(std::move(key));
  return keys;
}

}  // namespace orvane
