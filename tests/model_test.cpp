// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the engine and the result formatting against the independent model on
// many generated lines and doubles.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "model/reference_model.h"
#include "text/format_result.h"

namespace orvane {
namespace {

// A well-formed expression: terms joined by operators, a term being a literal
// or a parenthesised expression.
std::string random_expression(std::mt19937_64& random, int depth) {
  std::string text;
  const auto terms = 1 + random() % 4;
  for (std::uint64_t i = 0; i < terms; ++i) {
    if (i > 0) text += "+-*/"[random() % 4];
    if (depth > 0 && random() % 3 == 0) {
      text += "(" + random_expression(random, depth - 1) + ")";
    } else {
      text += std::to_string(random() % (random() % 2 == 0 ? 10 : 100000));
    }
  }
  return text;
}

// Expressions, closed by "#" or not, then often damaged by a few edits with the
// language's bytes, so that every outcome is reached.
std::string random_line(std::mt19937_64& random) {
  static constexpr std::string_view alphabet = "0123456789+-*/()# .x";
  std::string line = random_expression(random, 3);
  if (random() % 8 != 0) line += '#';
  for (auto edits = random() % 2 == 0 ? 0 : 1 + random() % 3; edits > 0; --edits) {
    const std::size_t at = random() % (line.size() + 1);
    const char c = alphabet[random() % alphabet.size()];
    switch (random() % 3) {
      case 0: line.insert(at, 1, c); break;
      case 1:
        if (at < line.size()) line.erase(at, 1);
        break;
      default:
        if (at < line.size()) line[at] = c;
        break;
    }
  }
  line.resize(std::min<std::size_t>(line.size(), 255));
  return line;
}

TEST(ModelTest, EngineAgreesWithTheModelOnGeneratedLines) {
  std::mt19937_64 random(20261222);
  int seen[9] = {};
  for (int i = 0; i < 100000; ++i) {
    const std::string line = random_line(random);
    g_input = line.c_str();
    evaluate_line();
    const model::Verdict expected = model::evaluate(line);
    ASSERT_EQ(g_outcome, expected.outcome) << line;
    ++seen[g_outcome];
    if (g_outcome == OUTCOME_DONE) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(g_result),
                std::bit_cast<std::uint64_t>(expected.value))
          << line;
      ASSERT_EQ(format_result(g_result), model::format(g_result)) << line;
    }
    reset_state();
  }
  for (const Outcome outcome : {OUTCOME_PENDING, OUTCOME_DONE, OUTCOME_DIVIDE_BY_ZERO,
                                OUTCOME_UNBALANCED, OUTCOME_INVALID}) {
    EXPECT_GT(seen[outcome], 1000) << "outcome " << outcome << " is rarely reached";
  }
}

void expect_formatting_agrees(double value) {
  ASSERT_EQ(format_result(value), model::format(value)) << std::bit_cast<std::uint64_t>(value);
}

TEST(ModelTest, FormattingAgreesAcrossTheWholeRange) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 4000; ++i) {
    expect_formatting_agrees(std::bit_cast<double>(random()));        // any exponent
    expect_formatting_agrees(std::bit_cast<double>(random() >> 12));  // subnormal
    expect_formatting_agrees(
        std::ldexp(static_cast<double>(random() >> 11), -53 + static_cast<int>(random() % 80)));
  }
}

// Quotients and sums of quotients of literals, the results people get most.
TEST(ModelTest, FormattingAgreesOnQuotients) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 100000; ++i) {
    const auto a = static_cast<double>(1 + random() % 99999999);
    const auto b = static_cast<double>(1 + random() % 9999);
    expect_formatting_agrees(a / b);
    expect_formatting_agrees(a / b / b + a);
    expect_formatting_agrees(-b / a);
  }
}

// Each power of ten, each halfway point of the fourth decimal, and their
// neighbouring doubles.
void expect_agreement_around(double value) {
  double up = value;
  double down = value;
  for (int step = 0; step < 3; ++step) {
    expect_formatting_agrees(up);
    expect_formatting_agrees(-down);
    up = std::nextafter(up, DBL_MAX);
    down = std::nextafter(down, 0.0);
  }
}

TEST(ModelTest, FormattingAgreesNearPowersOfTenAndHalves) {
  for (int k = -323; k <= 308; ++k) expect_agreement_around(std::pow(10.0, k));
  std::mt19937_64 random(11);
  for (int i = 0; i < 3000; ++i) {
    const auto units = static_cast<double>(random() % 100000000000ULL);
    expect_agreement_around((units + 0.5) / 10000.0);
  }
  // Odd multiples of 1/32 end in an exact 5 at the fifth decimal.
  for (int n = 1; n < 20000; n += 2) expect_formatting_agrees(n / 32.0);
}

}  // namespace
}  // namespace orvane
