// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "learn/exercises.h"
#include "text/messages.h"

namespace orvane {
namespace {

constexpr const char* short_options = "+hVqtsr";  // "+": options end at the first operand
constexpr int quiz_option = 256;                  // long only
constexpr int exercises_option = 257;
constexpr int seed_option = 258;
constexpr int level_option = 259;
constexpr int trace_format_option = 260;
constexpr int blank_option = 261;
constexpr int check_option = 262;
constexpr int plain_option = 263;
constexpr int quiz_values_option = 264;
constexpr int record_option = 265;
constexpr int learner_option = 266;
constexpr int grade_option = 267;
constexpr option long_options[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"quiet", no_argument, nullptr, 'q'},
    {"trace", no_argument, nullptr, 't'},
    {"step", no_argument, nullptr, 's'},
    {"quiz", no_argument, nullptr, quiz_option},
    {"plain", no_argument, nullptr, plain_option},
    {"quiz-values", no_argument, nullptr, quiz_values_option},
    {"record", required_argument, nullptr, record_option},
    {"learner", required_argument, nullptr, learner_option},
    {"grade", no_argument, nullptr, grade_option},
    {"reductions", no_argument, nullptr, 'r'},
    {"exercises", required_argument, nullptr, exercises_option},
    {"seed", required_argument, nullptr, seed_option},
    {"level", required_argument, nullptr, level_option},
    {"trace-format", required_argument, nullptr, trace_format_option},
    {"blank", required_argument, nullptr, blank_option},
    {"check", required_argument, nullptr, check_option},
    {nullptr, 0, nullptr, 0}};

// Returns `text` as a number from `least` to `most`, written in decimal
// digits alone; nullopt for anything else.
std::optional<std::uint64_t> number_within(std::string_view text, std::uint64_t least,
                                           std::uint64_t most) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (number < least || number > most) return std::nullopt;
  return number;
}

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
    if (argument.find('=') == std::string_view::npos) {
      return fill(message("option '%s' requires an argument"), argument);
    }
    return fill(message("option '%s' doesn't allow an argument"),
                argument.substr(0, argument.find('=')));
  }
  return fill(message("invalid option -- '%s'"),
              std::string(1, static_cast<char>(option_character)));
}

// Takes the number of --exercises, --seed or --level (`option`) from `text`;
// refuses one out of its range, saying what it may be.
bool take_number(int option, const char* text, Options& options) {
  const std::string_view given(text == nullptr ? "" : text);
  if (option == exercises_option) {
    if (const auto count = number_within(given, 1, most_exercises)) {
      options.exercises = static_cast<std::size_t>(*count);
      return true;
    }
    options.problem = fill(message("invalid number of exercises '%1$s': from 1 to %2$s"),
                           {given, std::to_string(most_exercises)});
  } else if (option == seed_option) {
    if (const auto seed = number_within(given, 0, 4294967295U)) {
      options.seed = static_cast<std::uint32_t>(*seed);
      return true;
    }
    options.problem = fill(message("invalid seed '%1$s': a number from 0 to 4294967295"), {given});
  } else {
    if (const auto level = number_within(given, lowest_level, highest_level)) {
      options.level = static_cast<int>(*level);
      return true;
    }
    options.problem = fill(message("invalid level '%1$s': 1, 2 or 3"), {given});
  }
  options.action = Options::Action::refuse;
  return false;
}

// Takes the form --trace-format names; refuses any other.
bool take_trace_form(const char* text, Options& options) {
  const std::string_view given(text == nullptr ? "" : text);
  if (given == "json" || given == "tsv") {
    options.trace_form = given == "json" ? TraceForm::json : TraceForm::tsv;
    options.quiet = true;
    return true;
  }
  options.action = Options::Action::refuse;
  options.problem = fill(message("invalid trace format '%s': json or tsv"), given);
  return false;
}

// Takes the columns --blank names, separated by commas; refuses a name that
// is no column of the tab-separated form, and the line and the step, which
// a template keeps.
bool take_blanks(const char* text, Options& options) {
  std::string_view given(text == nullptr ? "" : text);
  for (;;) {
    const std::size_t comma = given.find(',');
    const std::string_view name = given.substr(0, comma);
    const auto* found = std::find(tsv_column_names.begin(), tsv_column_names.end(), name);
    const auto column = static_cast<std::size_t>(found - tsv_column_names.begin());
    if (found == tsv_column_names.end() || column == tsv_line || column == tsv_step) {
      options.action = Options::Action::refuse;
      options.problem = fill(message("invalid column '%1$s' for --blank: one of %2$s"),
                             {name,
                              "column, read, skipped, entry, rule, action, left, op, "
                              "right, value, operators, operands"});
      return false;
    }
    options.blanks.set(column);
    if (comma == std::string_view::npos) return true;
    given.remove_prefix(comma + 1);
  }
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
  bool levelled = false;  // --level was given
  bool grading = false;   // --grade was given: the operands are records
  opterr = 0;             // the caller words and writes every diagnostic
  optind = 0;             // a fresh scan, however often this runs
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
      case plain_option: options.plain = true; continue;
      case quiz_values_option:
        options.quiz = true;
        options.quiz_values = true;
        continue;
      case record_option: options.record_file = optarg == nullptr ? "" : optarg; continue;
      case learner_option: options.learner = optarg == nullptr ? "" : optarg; continue;
      case grade_option: grading = true; continue;
      case 'r': options.reductions = true; continue;
      case exercises_option:
      case seed_option:
      case level_option:
        if (!take_number(c, optarg, options)) return options;
        levelled = levelled || c == level_option;
        continue;
      case trace_format_option:
        if (!take_trace_form(optarg, options)) return options;
        continue;
      case blank_option:
        if (!take_blanks(optarg, options)) return options;
        continue;
      case check_option:
        options.action = Options::Action::check;
        options.check_file = optarg == nullptr ? "" : optarg;
        return options;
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
  if (grading) {
    options.records.assign(argv + optind, argv + argc);
    options.action = options.records.empty() ? Options::Action::refuse : Options::Action::grade;
    if (options.records.empty()) options.problem = message("--grade needs a record to grade");
  } else if (optind < argc) {
    options.action = Options::Action::refuse;
    options.problem = fill(message("extra operand '%s'"), argv[optind]);
  } else if (options.exercises == 0 && (options.seed || levelled)) {
    options.action = Options::Action::refuse;
    options.problem = message("--seed and --level go with --exercises");
  } else if ((!options.record_file.empty() || !options.learner.empty()) && !options.quiz) {
    options.action = Options::Action::refuse;
    options.problem = message("--record and --learner go with --quiz");
  } else if (!options.learner.empty() && options.record_file.empty()) {
    options.action = Options::Action::refuse;
    options.problem = message("--learner goes with --record");
  } else if (options.blanks.any() && options.trace_form != TraceForm::tsv) {
    options.action = Options::Action::refuse;
    options.problem = message("--blank goes with --trace-format=tsv");
  }
  return options;
}

}  // namespace orvane
