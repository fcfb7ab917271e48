// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/options.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "console/messages.h"

namespace orvane {
namespace {

constexpr const char* short_options = "+hVq";  // "+": options end at the first operand
constexpr option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {"quiet", no_argument, nullptr, 'q'},
                                   {nullptr, 0, nullptr, 0}};

// Says what is wrong with `argument`, which getopt_long refused: an unknown
// long option, a long option given an argument, or an unknown short option.
std::string refusal(std::string_view argument, int option_character) {
  if (argument.starts_with("--")) {
    if (option_character == 0) return fill(message("unrecognized option '%s'"), argument);
    return fill(message("option '%s' doesn't allow an argument"),
                argument.substr(0, argument.find('=')));
  }
  return fill(message("invalid option -- '%s'"),
              std::string(1, static_cast<char>(option_character)));
}

}  // namespace

Options parse_options(int argc, char* argv[]) {
  Options options;
  bool refused = false;
  opterr = 0;  // the caller words and writes every diagnostic
  optind = 0;  // a fresh scan, however often this runs
  for (int c = 0; (c = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1;) {
    switch (c) {
      case 'h': options.action = Options::Action::help; return options;
      case 'V': options.action = Options::Action::version; return options;
      case 'q': options.quiet = true; break;
      default:
        if (!refused) options.problem = refusal(argv[optind - 1], optopt);
        refused = true;
        break;
    }
  }
  if (!refused && optind < argc) {
    options.problem = fill(message("extra operand '%s'"), argv[optind]);
    refused = true;
  }
  if (refused) options.action = Options::Action::refuse;
  return options;
}

}  // namespace orvane
