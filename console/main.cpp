// Starts the calculator on this process's standard streams. Takes no arguments.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "console/interaction_loop.h"
#include "console/terminal.h"
#include "console/texts.h"

int main() {
  try {
    const std::unique_ptr<orvane::Terminal> terminal = orvane::open_terminal();
    const orvane::Texts texts = orvane::make_texts(terminal->encoder(), terminal->frame_as_glyph());
    terminal->set_colours();
    const bool input_ok = orvane::interaction_loop(*terminal, texts);
    const bool output_ok = terminal->flush();
    return input_ok && output_ok ? EXIT_SUCCESS : EXIT_FAILURE;
  } catch (const std::exception& error) {  // the terminal is given back by now
    (void)std::fprintf(stderr, "orvane: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
