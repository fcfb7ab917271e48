// SPDX-License-Identifier: GPL-3.0-or-later
// The terminfo entry of TERM (ncurses' libtinfo, which readline uses too),
// read for the terminal on standard output and let go again with its owner,
// so that readline later finds no terminal set up but its own.
#pragma once

#include <memory>

namespace orvane {

class TerminfoEntry {
 public:
  TerminfoEntry() = default;
  TerminfoEntry(const TerminfoEntry&) = delete;
  TerminfoEntry& operator=(const TerminfoEntry&) = delete;
  virtual ~TerminfoEntry() = default;

  // Returns the string capability `name`; null where the entry lacks it,
  // cancels it or leaves it empty.
  virtual const char* string(const char* name) const = 0;
  // Returns the number capability `name`; negative where the entry lacks it
  // or cancels it.
  virtual int number(const char* name) const = 0;
};

// Returns TERM's entry, null where there is none; one at a time. It lives in
// the interactive library (interactive_library.h), which the terminal reaches
// it through.
std::unique_ptr<TerminfoEntry> terminfo_entry();

}  // namespace orvane
