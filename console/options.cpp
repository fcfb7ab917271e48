// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/options.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "text/messages.h"

namespace orvane {
namespace {

constexpr const char* short_options = "+hVqtsr";  // "+": options end at the first operand
constexpr int quiz_option = 256;                  // long only
constexpr option long_options[] = {
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
    {"quiet", no_argument, nullptr, 'q'},      {"trace", no_argument, nullptr, 't'},
    {"step", no_argument, nullptr, 's'},       {"quiz", no_argument, nullptr, quiz_option},
    {"reductions", no_argument, nullptr, 'r'}, {nullptr, 0, nullptr, 0}};

// Returns true when `name` begins more than one long option's name.
bool abbreviates_several(std::string_view name) {
  int found = 0;
  for (const option& known : long_options) {
    if (known.name != nullptr && std::string_view(known.name).starts_with(name)) ++found;
  }
  return found > 1;
}

// Says what is wrong with `argument`, which getopt_long refused: an unknown
// long option, a long option given an argument, or an unknown short option.
std::string refusal(std::string_view argument, int option_character) {
  if (argument.starts_with("--")) {
    if (option_character == 0 && abbreviates_several(argument.substr(2))) {
      return fill(message("option '%s' is ambiguous"), argument);
    }
    if (option_character == 0) return fill(message("unrecognized option '%s'"), argument);
    return fill(message("option '%s' doesn't allow an argument"),
                argument.substr(0, argument.find('=')));
  }
  return fill(message("invalid option -- '%s'"),
              std::string(1, static_cast<char>(option_character)));
}

}  // namespace

// Options are read left to right, as GNU programs read them, and the first
// that decides, decides: help, version, or a refusal. A refusal names the
// argument getopt_long was in: `before`, the index it stood at when the call
// began, since inside a cluster of short options optind moves only past its
// last letter.
Options parse_options(int argc, char* argv[], HelpSpelling spelling) {
  const bool windows = spelling == HelpSpelling::windows;
  Options options;
  opterr = 0;  // the caller words and writes every diagnostic
  optind = 0;  // a fresh scan, however often this runs
  for (;;) {
    const int before = optind == 0 ? 1 : optind;
    const int c = getopt_long(argc, argv, short_options, long_options, nullptr);
    switch (c) {
      case -1: break;
      case 'h': options.action = Options::Action::help; return options;
      case 'V': options.action = Options::Action::version; return options;
      case 'q': options.quiet = true; continue;
      case 't': options.trace = true; continue;
      case 's': options.step = true; continue;
      case quiz_option: options.quiz = true; continue;
      case 'r': options.reductions = true; continue;
      default:
        if (windows && optopt == '?' && std::strcmp(argv[before], "-?") == 0) {
          options.action = Options::Action::help;
          return options;
        }
        options.action = Options::Action::refuse;
        options.problem = refusal(argv[before], optopt);
        return options;
    }
    break;
  }
  // "/?" where the options stop (but not after "--") asks for help too.
  const bool ended_by_dashes = optind > 1 && std::strcmp(argv[optind - 1], "--") == 0;
  if (windows && optind < argc && !ended_by_dashes && std::strcmp(argv[optind], "/?") == 0) {
    options.action = Options::Action::help;
    return options;
  }
  if (optind < argc) {
    options.action = Options::Action::refuse;
    options.problem = fill(message("extra operand '%s'"), argv[optind]);
  }
  return options;
}

}  // namespace orvane
