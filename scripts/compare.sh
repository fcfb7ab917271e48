#!/usr/bin/env bash
# Compares the calculator, as a whole process, with the tools people use
# instead, on one deterministic file of expressions (default 1,000,000 lines):
#   compare.sh [LINES]
# Each tool reads the same expressions (without the closing # for the others)
# and writes to /dev/null; a sample of 1,000 values is checked to agree to four
# decimals. Also prints the calculator's peak memory for 10,000 lines and for
# the whole file.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
lines=${1:-1000000}
bash scripts/setup.sh bench
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target orvane >/dev/null
orvane=build/release/console/orvane
work=build/compare
mkdir -p "$work"

# Literals 1..9999, the four operators, parentheses; a divisor is never zero,
# since only a literal or a sum follows "/". MINSTD keeps awk's arithmetic exact.
awk -v n="$lines" '
  function rnd(m) { x = (x * 48271) % 2147483647; return x % m }
  function literal() { return 1 + rnd(9999) }
  function term(after_division,   op) {
    if (rnd(4) != 0) return literal()
    op = after_division ? "+" : substr("+-*", 1 + rnd(3), 1)
    return "(" literal() op literal() ")"
  }
  function expression(   text, count, k, op) {
    count = 2 + rnd(4)
    text = term(0)
    for (k = 1; k < count; k++) { op = substr("+-*/", 1 + rnd(4), 1); text = text op term(op == "/") }
    return text
  }
  BEGIN { x = 20261222; for (i = 0; i < n; i++) print expression() "#" }' >"$work/orvane.in"
tr -d '#' <"$work/orvane.in" >"$work/plain.in"
head -n 1000 "$work/orvane.in" >"$work/sample.in"
tr -d '#' <"$work/sample.in" >"$work/sample-plain.in"

python_loop='import sys
for line in sys.stdin: print("%.4f" % eval(line))'

seconds() {  # seconds TOOL_COMMAND... (stdin from the file named by $input)
  local start end
  start=$(date +%s.%N)
  "$@" <"$input" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

# The sample's values from each tool, one per line.
LC_ALL=C.UTF-8 "$orvane" <"$work/sample.in" | sed -n 's/^计算结果为:\(.*\)。$/\1/p' >"$work/sample.orvane"
BC_LINE_LENGTH=0 bc -l <"$work/sample-plain.in" >"$work/sample.bc"
python3 -c "$python_loop" <"$work/sample-plain.in" >"$work/sample.python"
agree() {
  paste -d' ' "$work/sample.orvane" "$1" | awk '
    { d = $1 - $2; if (d < 0) d = -d; m = $1 < 0 ? -$1 : $1
      if (d > 0.0001 + m * 1e-12) bad++ }
    END { if (NR != 1000 || bad) { print "values disagree: " bad+0 " of " NR; exit 1 } }'
}
agree "$work/sample.bc"
agree "$work/sample.python"
echo "sample of 1000 values: orvane, bc -l and python3 agree to four decimals"

input=$work/orvane.in
t_orvane=$(LC_ALL=C.UTF-8 seconds "$orvane")
input=$work/plain.in
t_bc=$(seconds bc -l)
t_python=$(seconds python3 -c "$python_loop")
printf '\n%-28s %10s %14s %10s\n' "tool ($lines lines)" seconds lines/s "orvane is"
row() { awk -v name="$1" -v t="$2" -v n="$lines" -v o="$t_orvane" -v note="${3:-}" \
  'BEGIN { printf "%-28s %10.3f %14.0f %9.1fx%s\n", name, t, n / t, t / o, note }'; }
row orvane "$t_orvane"
row "bc -l" "$t_bc"
row "python3 eval loop" "$t_python"
if command -v qalc >/dev/null 2>&1; then
  # qalc spends about 20 ms a line, mostly waiting, so it reads the sample only.
  input=$work/sample-plain.in
  t_qalc=$(seconds qalc -t)
  row "qalc -t (from 1000 lines)" "$(awk -v t="$t_qalc" -v n="$lines" 'BEGIN { print t * n / 1000 }')" \
    "  (estimated)"
fi

head -n 10000 "$work/orvane.in" >"$work/ten-thousand.in"
peak() { LC_ALL=C.UTF-8 /usr/bin/time -f '%M' "$orvane" <"$1" 2>&1 >/dev/null | tail -1; }
printf '\npeak memory: %s KiB for 10,000 lines, %s KiB for %s lines\n' \
  "$(peak "$work/ten-thousand.in")" "$(peak "$work/orvane.in")" "$lines"
