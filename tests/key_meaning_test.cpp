// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_meaning.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// What a key asks for at the "more" line, on every platform: Enter a line, q,
// Q, Esc and the end of input skip, a new size lays out again, any other key
// pages.
TEST(MoreKeyTest, EachKeyAsksForOneThing) {
  using K = Key::Kind;
  const struct {
    Key key;
    MoreKey more;
  } cases[] = {{{K::enter}, MoreKey::row},           {{K::escape}, MoreKey::skip},
               {{K::end_of_input}, MoreKey::skip},   {{K::character, 'q'}, MoreKey::skip},
               {{K::character, 'Q'}, MoreKey::skip}, {{K::resized}, MoreKey::resized},
               {{K::character, ' '}, MoreKey::page}, {{K::character, 'x'}, MoreKey::page},
               {{K::right}, MoreKey::page},          {{K::page_down}, MoreKey::page},
               {{K::other}, MoreKey::page}};
  for (const auto& c : cases) {
    EXPECT_EQ(more_key_of(c.key), c.more) << static_cast<int>(c.key.kind) << " " << c.key.character;
  }
}

// What a key asks of a view, on every platform: the moves and their
// letters, and nothing for the rest (the quiz's answers, a step number, ?).
TEST(ViewMoveTest, EachKeyMovesOneWay) {
  using K = Key::Kind;
  const struct {
    Key key;
    ViewMove move;
  } cases[] = {{{K::right}, ViewMove::next},
               {{K::down}, ViewMove::next},
               {{K::page_down}, ViewMove::next},
               {{K::enter}, ViewMove::next},
               {{K::character, ' '}, ViewMove::next},
               {{K::character, 'n'}, ViewMove::next},
               {{K::left}, ViewMove::back},
               {{K::up}, ViewMove::back},
               {{K::page_up}, ViewMove::back},
               {{K::backspace}, ViewMove::back},
               {{K::character, 'p'}, ViewMove::back},
               {{K::home}, ViewMove::first},
               {{K::end}, ViewMove::last},
               {{K::escape}, ViewMove::leave},
               {{K::character, 'q'}, ViewMove::leave},
               {{K::character, 'Q'}, ViewMove::leave},
               {{K::character, '>'}, ViewMove::none},
               {{K::character, '7'}, ViewMove::none},
               {{K::character, '?'}, ViewMove::none},
               {{K::character, 'N'}, ViewMove::none},
               {{K::resized}, ViewMove::none},
               {{K::end_of_input}, ViewMove::none},
               {{K::other}, ViewMove::none}};
  for (const auto& c : cases) {
    EXPECT_EQ(view_move_of(c.key), c.move)
        << static_cast<int>(c.key.kind) << " " << c.key.character;
  }
}

}  // namespace
}  // namespace orvane
