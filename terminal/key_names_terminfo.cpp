// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a terminal sends, as its terminfo entry names them (read through
// the interactive library).
#include <memory>

#include "terminal/interactive_library.h"
#include "terminal/key_bytes.h"

namespace orvane {

std::vector<NamedKey> terminal_keys() {
  std::vector<NamedKey> keys;
  if (const auto entry = loaded_terminfo_entry()) {
    using K = Key::Kind;
    const struct {
      const char* name;
      K kind;
    } capabilities[] = {{"khome", K::home},  {"kend", K::end},     {"kcub1", K::left},
                        {"kcuf1", K::right}, {"kcuu1", K::up},     {"kcud1", K::down},
                        {"kpp", K::page_up}, {"knp", K::page_down}};
    for (const auto& [name, kind] : capabilities) {
      if (const char* sent = entry->string(name)) keys.push_back({sent, kind});
    }
  }
  for (NamedKey& key : built_in_keys()) keys.push_back(std::move(key));
  return keys;
}

}  // namespace orvane
