// Starts the calculator on this process's standard streams. Takes no arguments.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "console/interaction_loop.h"
#include "console/terminal.h"
#include "console/texts.h"

namespace {

// Runs the conversation; returns the stream failure that ended it, if any. The
// terminal is given back before this returns.
std::optional<orvane::StreamFailure> converse() {
  const std::unique_ptr<orvane::Terminal> terminal = orvane::open_terminal();
  const orvane::Texts texts = orvane::make_texts(terminal->encoder(), terminal->frame_as_glyph());
  terminal->set_colours();
  orvane::interaction_loop(*terminal, texts);
  terminal->flush();
  return terminal->failure();
}

// Writes one diagnostic line on standard error: the program, what, why.
void complain(const char* what, const char* why) {
  (void)std::fprintf(stderr, "orvane: %s%s%s\n", what, why[0] != '\0' ? ": " : "", why);
}

}  // namespace

int main() {
  try {
    const std::optional<orvane::StreamFailure> failure = converse();
    if (!failure) return EXIT_SUCCESS;
    const bool output = failure->stream == orvane::StreamFailure::Stream::output;
    complain(output ? "cannot write the output" : "cannot read the input", failure->reason.c_str());
  } catch (const std::bad_alloc&) {  // the terminal is given back by now
    complain("out of memory", "");
  } catch (const std::exception& error) {
    complain(error.what(), "");
  }
  return EXIT_FAILURE;
}
