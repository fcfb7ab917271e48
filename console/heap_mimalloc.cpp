// SPDX-License-Identifier: GPL-3.0-or-later
// The mimalloc heap's failures. mimalloc calls its error handler when it has
// no memory for malloc or operator new, before it returns null or aborts; the
// handler ends the program there, through the paths that are safe where no
// memory is left: write(2), the terminal's signal-safe give-back, _exit.
#include <mimalloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/heap.h"
#include "engine/eval_state.h"
#include "terminal/terminal_owner.h"

namespace orvane {
namespace {

struct FailureLine {
  char text[256];
  std::size_t size;
};
FailureLine g_failure_line{};

// Both stacks' nodes are of one size, and so come from one page.
static_assert(sizeof(OperandNode) == sizeof(OperatorNode));
void* g_node_page_holder = nullptr;

// Out of memory and a request too large for any heap end the program; other
// reports (an invalid free, say) keep mimalloc's own default, which is none.
extern "C" void on_heap_error(int error, void*) {
  if (error != ENOMEM && error != EOVERFLOW) return;
  terminal_owner::give_back();
  (void)terminal_owner::write_all(STDERR_FILENO, {g_failure_line.text, g_failure_line.size});
  _exit(1);
}

}  // namespace

void on_heap_failure_say(std::string_view line) {
  const std::size_t size = line.size() < sizeof g_failure_line.text ? line.size() : 255;
  std::memcpy(g_failure_line.text, line.data(), size);
  g_failure_line.size = size;
  mi_register_error(on_heap_error, nullptr);
}

void hold_node_page() {
  if (g_node_page_holder == nullptr) {
    g_node_page_holder = std::malloc(sizeof(OperandNode));  // NOLINT(cppcoreguidelines-no-malloc)
  }
}

}  // namespace orvane
