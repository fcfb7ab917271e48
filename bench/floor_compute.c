/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The compute floor of the comparison: the calculator's method and answers
 * for its well-formed lines, with nothing else. Two stacks in fixed arrays
 * (no heap), the same precedence table, and the value written by the same
 * rule as orvane -q (four decimals from 17 significant digits, halves away
 * from zero: 1/32 gives 0.0313), so that its output is orvane -q's byte for
 * byte on the comparison's lines. No syntax check, no errors but a zero
 * divisor's, no locale, no trace.
 *     floor_compute <orvane.in >out */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Rows the incoming character, columns the top, in the order of "+-*\/()#". */
static const char table[7][8] = {
    "><<<>>>", "><<<>>>", ">>><>>>", ">>><>>>", "<<<<<=<", "<<<<=>>", "<<<<<E=",
};
static int index_of(int c) {
  switch (c) {
    case '+': return 0;
    case '-': return 1;
    case '*': return 2;
    case '/': return 3;
    case '(': return 4;
    case ')': return 5;
    case '#': return 6;
    default: return -1;
  }
}

static double operands[256];
static int operators[256];

/* Returns 0 with the value, or 1 for a zero divisor. */
static int evaluate(const char *line, double *value) {
  int values = 0, ops = 0;
  operators[ops++] = 6;
  for (const char *at = line;; ++at) {
    if (*at >= '0' && *at <= '9') {
      uint64_t integer = 0;
      const char *first = at;
      for (; *at >= '0' && *at <= '9'; ++at) integer = integer * 10 + (uint64_t)(*at - '0');
      operands[values++] = at - first <= 15 ? (double)(int64_t)integer : strtod(first, NULL);
      --at;
      continue;
    }
    const int c = index_of((unsigned char)*at);
    if (c < 0) continue;
    for (;;) {
      const int t = operators[ops - 1];
      const char relation = table[c][t];
      if (relation == '>' || c == 4) {
        operators[ops++] = c;
        break;
      }
      if (relation == '=') {
        --ops;
        if (c == 6) {
          *value = operands[0];
          return 0;
        }
        break;
      }
      const double b = operands[--values], a = operands[--values];
      --ops;
      if (t == 3 && b == 0.0) return 1;
      operands[values++] = t == 0 ? a + b : t == 1 ? a - b : t == 2 ? a * b : a / b;
    }
  }
}

/* Adds one in the last place of the digits [first, last); 1 where the carry
 * runs out of the first. */
static int increment(char *first, char *last) {
  while (last != first) {
    if (*--last != '9') {
      ++*last;
      return 0;
    }
    *last = '0';
  }
  return 1;
}

/* Writes the digits of `value` to end at `end`; returns where they begin. */
static char *digits_before(uint64_t value, char *end) {
  do {
    *--end = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

/* nines[n]: the least 64-bit fraction whose first n decimals are all 9. */
static uint64_t nines[13];
static void make_nines(void) {
  unsigned __int128 power = 1;
  for (int n = 1; n < 13; ++n) {
    power *= 10;
    nines[n] = (uint64_t)(((unsigned __int128)1 << 64) - ((unsigned __int128)1 << 64) / power);
  }
}

/* The text by 17 digits from the C library, for what the paths below leave. */
static char *write_by_digits(double value, char *out) {
  char scientific[32];
  snprintf(scientific, sizeof scientific, "%.16e", fabs(value)); /* 17 digits, to nearest */
  char digits[17];
  digits[0] = scientific[0];
  memcpy(digits + 1, scientific + 2, 16);
  const int exponent = atoi(scientific + 19);
  char text[400];
  char *end = text + 2;
  for (int place = exponent > 0 ? exponent : 0; place >= -5; --place) {
    const int i = exponent - place;
    *end++ = i >= 0 && i < 17 ? digits[i] : '0';
  }
  char *first = text + 2;
  const char dropped = *--end; /* the fifth decimal decides alone */
  if (dropped >= '5' && increment(first, end)) *--first = '1';
  if (signbit(value)) *--first = '-';
  const size_t length = (size_t)(end - first);
  memcpy(out, first, length - 4);
  out[length - 4] = '.';
  memcpy(out + length - 3, end - 4, 4);
  out[length + 1] = '\n';
  return out + length + 2;
}

/* Writes the value's text and a line feed at `out`; returns its end. An
 * integer below 2^53 and a value below 10^12 with a fraction of at most 64
 * bits are written from their binary value, as orvane does. */
static char *write_value(double value, char *out) {
  const double magnitude = fabs(value);
  char text[32];
  char *const point = text + 24;
  char *first;
  if (magnitude < 9007199254740992.0 && value == (double)(int64_t)value) {
    first = digits_before((uint64_t)magnitude, point);
    memcpy(point, ".0000", 5);
  } else {
    uint64_t bits;
    memcpy(&bits, &magnitude, sizeof bits);
    const int biased = (int)(bits >> 52), shift = 1075 - biased;
    if (!(magnitude < 1e12) || biased == 0 || shift <= 0 || shift > 64) {
      return write_by_digits(value, out);
    }
    const uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    uint64_t integer = shift == 64 ? 0 : mantissa >> shift;
    const uint64_t fraction = mantissa << (64 - shift);
    const unsigned __int128 product = (unsigned __int128)fraction * 100000;
    const uint32_t five = (uint32_t)(product >> 64);
    const uint64_t rest = (uint64_t)product;
    first = digits_before(integer, point);
    const int integer_digits = (int)(point - first);
    if (five % 10 == 4 && rest >= nines[integer == 0 ? 12 : 12 - integer_digits]) {
      return write_by_digits(value, out);
    }
    uint32_t four = five / 10 + (five % 10 >= 5);
    if (four == 10000) {
      four = 0;
      first = digits_before(++integer, point);
    }
    point[0] = '.';
    for (int i = 4; i > 0; --i, four /= 10) point[i] = (char)('0' + four % 10);
  }
  if (value < 0) *--first = '-';
  point[5] = '\n';
  const size_t length = (size_t)(point + 6 - first);
  memcpy(out, first, length);
  return out + length;
}

int main(void) {
  make_nines();
  static char line[4096];
  static char output[1 << 16];
  char *out = output;
  while (fgets(line, sizeof line, stdin) != NULL) {
    double value = 0.0;
    if (evaluate(line, &value) != 0) {
      static const char zero[] = "你输入的表达式存在除数为0，请检查后重新输入。\n";
      memcpy(out, zero, sizeof zero - 1);
      out += sizeof zero - 1;
    } else {
      out = write_value(value, out);
    }
    if (out - output > (long)sizeof output - 512) {
      fwrite(output, 1, (size_t)(out - output), stdout);
      out = output;
    }
  }
  fwrite(output, 1, (size_t)(out - output), stdout);
  return 0;
}
