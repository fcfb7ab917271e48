// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_meaning.h"

namespace orvane {

// Sorts a decoded key into the few answers a caller acts on, by its kind first and by its
// character only for printable keys; nothing is kept between calls. Neither outer switch has a
// default, so a compiler can point out a key kind added later.
MoreKey more_key_of(const Key& key) {
  using K = Key::Kind;
  switch (key.kind) {
    case K::enter: return MoreKey::row;
    case K::escape:
    case K::end_of_input: return MoreKey::skip;
    case K::resized: return MoreKey::resized;
    case K::character:
      // Space, n and p all page here; only q and Q differ.
      return key.character == 'q' || key.character == 'Q' ? MoreKey::skip : MoreKey::page;
    case K::backspace:
    case K::left:
    case K::right:
    case K::up:
    case K::down:
    case K::page_up:
    case K::page_down:
    case K::home:
    case K::end:
    case K::redraw:
    case K::other: return MoreKey::page;
  }
  return MoreKey::page;
}

ViewMove view_move_of(const Key& key) {
  using K = Key::Kind;
  switch (key.kind) {
    case K::right:
    case K::down:
    case K::page_down:
    case K::enter: return ViewMove::next;
    case K::left:
    case K::up:
    case K::page_up:
    case K::backspace: return ViewMove::back;
    case K::home: return ViewMove::first;
    case K::end: return ViewMove::last;
    case K::escape: return ViewMove::leave;
    // Case counts except for q: 'n' gives next, 'N' gives none.
    case K::character:
      switch (key.character) {
        case ' ':
        case 'n': return ViewMove::next;
        case 'p': return ViewMove::back;
        case 'q':
        case 'Q': return ViewMove::leave;
        default: return ViewMove::none;
      }
    // Unlike at the "more" line, end of input and a resize give none here, so a caller that must
    // react to them has to check the key's kind itself.
    case K::redraw:
    case K::resized:
    case K::end_of_input:
    case K::other: return ViewMove::none;
  }
  return ViewMove::none;
}

}  // namespace orvane
