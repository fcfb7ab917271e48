#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the calculator, as a whole process, with the tools people use
# instead, on one deterministic file of expressions:
#   compare.sh [LINES [ROUNDS]]     (default 1,000,000 lines, 5 rounds)
# Every tool reads the same expressions (without the closing # for the others)
# and writes to /dev/null, on one core. The rounds are interleaved (each round
# runs every tool once, in turn), so that a slow moment of the machine hits all
# of them; each ratio is the median over the rounds, with its range. qalc spends about
# 20 ms a line, mostly waiting, so it reads the first 200 lines and its time is
# scaled, and labelled so. The I/O floor is a pass that reads the input and
# writes as many bytes as the calculator does (cat of the input and padding).
# A sample of 1,000 values is checked to agree to four decimals between every
# tool, and peak memory is measured for 10,000 lines and for the whole file.
# orvane runs twice a round, as it is and with -q, and three times more with
# -q -t, --trace-format=json and --trace-format=tsv, held against -q. Two
# floors run beside it, built from bench/: the method in C with no heap and
# the same answers (checked with cmp against -q's), and a pass that reads the
# lines and writes a fixed answer for each. With ORVANE_BASELINE set
# (an executable, or a commit that is built here in a worktree of its own),
# that build runs the same two ways, as rows of its own in the same rounds,
# each right after the row of this build it is set beside:
#   ORVANE_BASELINE=0099c2d scripts/compare.sh
# Start-up comes last: 50 runs of one line in one shell loop, this build's and
# the baseline's held against bc -l's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
lines=${1:-1000000}
rounds=${2:-5}
qalc_lines=200
bash scripts/setup.sh bench
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target orvane >/dev/null
orvane=$PWD/build/release/console/orvane
work=build/compare
mkdir -p "$work"

# The build to set beside this one, if asked for, and its label.
baseline=${ORVANE_BASELINE:-}
baseline_label=""
if [ -n "$baseline" ] && [ ! -x "$baseline" ]; then
  revision=$(git rev-parse --verify --short "$baseline^{commit}")
  source_tree=$PWD/$work/baseline-$revision
  [ -d "$source_tree" ] || git worktree add --detach "$source_tree" "$revision" >/dev/null
  cmake -S "$source_tree" -B "$source_tree/build" -DCMAKE_BUILD_TYPE=Release \
    -DORVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$source_tree/build" -j "$(nproc)" --target orvane >/dev/null
  baseline_label=$revision
  baseline=$source_tree/build/console/orvane
elif [ -n "$baseline" ]; then
  baseline_label=$baseline
fi
export LC_ALL=C.UTF-8 BC_LINE_LENGTH=0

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
# gawk has no eval: the expressions become one program.
awk 'BEGIN { print "BEGIN {" } { print "printf \"%.4f\\n\", (" $0 ")" } END { print "}" }' \
  "$work/plain.in" >"$work/gawk.awk"
head -n "$qalc_lines" "$work/plain.in" >"$work/qalc.in"
"$orvane" <"$work/orvane.in" >"$work/orvane.out"
# The whole output of the default file, as the first release wrote it: a
# faster calculator must stay byte for byte the same.
if [ "$lines" = 1000000 ]; then
  expected_sha256=2a7177c76c0ed10cada1d3d6123c63f32c88a892a33e9965a67396b7fb51c1a9
  sha256sum "$work/orvane.out" | grep -q "^$expected_sha256 " ||
    { echo "the output of $lines lines differs from the first release's" >&2; exit 1; }
  quiet_sha256=64b499bc88a0b2245aeb1b19b517c92d80e5452be268de3b63d37a59fdc0d540
  "$orvane" -q <"$work/orvane.in" | sha256sum | grep -q "^$quiet_sha256 " ||
    { echo "the -q output of $lines lines differs from 0099c2d's" >&2; exit 1; }
  echo "output of $lines lines: byte-identical to the first release's, and with -q to 0099c2d's"
fi
# The floors, and the compute floor's answers, which are -q's byte for byte.
cc -O2 -o "$work/floor_compute" bench/floor_compute.c -lm
cc -O2 -o "$work/floor_io" bench/floor_io.c
cmp -s <("$work/floor_compute" <"$work/orvane.in") <("$orvane" -q <"$work/orvane.in") ||
  { echo "the compute floor's answers are not orvane -q's" >&2; exit 1; }
padding=$(($(stat -c %s "$work/orvane.out") - $(stat -c %s "$work/orvane.in")))
head -c "$padding" /dev/zero >"$work/padding"

python_loop='import sys
for line in sys.stdin: print("%.4f" % eval(line))'

# One command line per tool, run with `sh -c` so that every tool is timed alike.
names=(orvane "orvane -q" "bc -l" "python3 eval loop" gawk "calc (apcalc)" "qalc -t")
commands=(
  "\"$orvane\" <$work/orvane.in"
  "\"$orvane\" -q <$work/orvane.in"
  "bc -l <$work/plain.in"
  "python3 -c '$python_loop' <$work/plain.in"
  "gawk -f $work/gawk.awk"
  "calc -p <$work/plain.in"
  "qalc -t <$work/qalc.in"
)
scale=(1 1 1 1 1 1 "$((lines / qalc_lines))")
# The row each row's time is held against: orvane's own form (none for those).
against=(- - 0 0 0 0 0)
# The steps as data and the trace to a file, each held against -q.
names+=("orvane -q -t" "orvane --trace-format=json" "orvane --trace-format=tsv")
commands+=(
  "\"$orvane\" -q -t <$work/orvane.in"
  "\"$orvane\" --trace-format=json <$work/orvane.in"
  "\"$orvane\" --trace-format=tsv <$work/orvane.in"
)
scale+=(1 1 1)
against+=(1 1 1)
floors=("${#names[@]}" "$((${#names[@]} + 1))")
names+=("floor: the method in C, no heap" "floor: read, write a fixed answer")
commands+=("\"$work/floor_compute\" <$work/orvane.in" "\"$work/floor_io\" <$work/orvane.in")
scale+=(1 1)
against+=(1 1)
if [ -n "$baseline" ]; then
  names+=("orvane at $baseline_label" "orvane -q at $baseline_label")
  commands+=("\"$baseline\" <$work/orvane.in" "\"$baseline\" -q <$work/orvane.in")
  scale+=(1 1)
  against+=(0 1)
fi
floor_command="cat $work/orvane.in $work/padding"

# The sample's values from each tool, one per line, four decimals.
head -n 1000 "$work/orvane.in" >"$work/sample.in"
tr -d '#' <"$work/sample.in" >"$work/sample-plain.in"
four() { awk '{ sub(/^~/, ""); printf "%.4f\n", $1 }'; }
"$orvane" <"$work/sample.in" | sed -n 's/^计算结果为:\(.*\)。$/\1/p' >"$work/sample.orvane"
bc -l <"$work/sample-plain.in" | four >"$work/sample.bc-l"
python3 -c "$python_loop" <"$work/sample-plain.in" >"$work/sample.python3"
awk 'BEGIN { print "BEGIN {" } { print "printf \"%.4f\\n\", (" $0 ")" } END { print "}" }' \
  "$work/sample-plain.in" >"$work/sample.awk"
gawk -f "$work/sample.awk" >"$work/sample.gawk"
calc -p <"$work/sample-plain.in" | four >"$work/sample.calc"
agree() {
  paste -d' ' "$work/sample.orvane" "$work/sample.$1" | awk -v tool="$1" '
    { d = $1 - $2; if (d < 0) d = -d; m = $1 < 0 ? -$1 : $1
      if (d > 0.0001 + m * 1e-12) bad++ }
    END { if (NR != 1000 || bad) { print tool ": values disagree: " bad+0 " of " NR; exit 1 } }'
}
for tool in bc-l python3 gawk calc; do agree "$tool"; done
echo "sample of 1000 values: orvane, bc -l, python3, gawk and calc agree to four decimals"
# qalc shows ten significant digits, coloured, with U+2212 for minus.
qalc -t <"$work/qalc.in" | sed 's/\x1b\[[0-9;]*m//g; s/\xe2\x88\x92/-/g' |
  sed -n 's/^  \(.*\)$/\1/p' >"$work/sample.qalc"
head -n "$qalc_lines" "$work/sample.orvane" | paste -d' ' - "$work/sample.qalc" | awk -v n="$qalc_lines" '
  { d = $1 - $2; if (d < 0) d = -d; m = $1 < 0 ? -$1 : $1
    if (d > 0.0001 + m * 1e-9) bad++ }
  END { if (NR != n || bad) { print "qalc: values disagree: " bad+0 " of " NR; exit 1 } }'
echo "sample of $qalc_lines values: orvane and qalc agree to qalc's ten digits"

# Every timed command runs on one core, the last, so that the ratios do not
# move with where the scheduler puts each one.
core=$(($(nproc) - 1))
seconds() {  # seconds COMMAND_LINE
  local start end
  start=$(date +%s.%N)
  taskset -c "$core" sh -c "$1" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }'
}

# times[tool] holds one time a round, in round order.
declare -a times floor_times
# A round runs the rows in order, but a row of the baseline right after the
# row of this build it is set beside, so that each pair meets the same moment
# of the machine.
order=()
for i in "${!commands[@]}"; do
  [ -n "$baseline" ] && [ "$i" -ge $((${#commands[@]} - 2)) ] && continue
  order+=("$i")
  [ -n "$baseline" ] && [ "$i" -lt 2 ] && order+=($((${#commands[@]} - 2 + i)))
done
for ((round = 0; round < rounds; round++)); do
  for i in "${order[@]}"; do times[i]+="$(seconds "${commands[i]}") "; done
  floor_times+=("$(seconds "$floor_command")")
done

# median and range of per-round ratios: ratio_stats "T1 T2 ..." "O1 O2 ..." SCALE
ratio_stats() {
  awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN {
    n = split(a, t, " "); split(b, o, " ")
    for (i = 1; i <= n; i++) r[i] = t[i] * s / o[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (r[j] < r[i]) { x = r[i]; r[i] = r[j]; r[j] = x }
    m = n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
    printf "%.2fx (%.2f-%.2f)", m, r[1], r[n] }'
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '\n%s lines, %s interleaved rounds, %s, %s cores\n' "$lines" "$rounds" "$(date +%F)" "$(nproc)"
printf '%-36s %12s %14s  %s\n' tool "seconds" "lines/s" \
  "its time over orvane's, -q rows over orvane -q's (median, range)"
for i in "${!names[@]}"; do
  t=$(median "${times[i]}")
  t=$(awk -v t="$t" -v s="${scale[i]}" 'BEGIN { print t * s }')
  label=${names[i]}
  [ "${scale[i]}" = 1 ] || label="$label (est. from $qalc_lines lines)"
  stats=$([ "${against[i]}" = - ] || ratio_stats "${times[i]}" "${times[${against[i]}]}" "${scale[i]}")
  awk -v l="$label" -v t="$t" -v n="$lines" -v st="$stats" \
    'BEGIN { printf "%-36s %12.3f %14.0f  %s\n", l, t, n / t, st }'
done
floor=$(median "${floor_times[*]}")
orvane_median=$(median "${times[0]}")
awk -v f="$floor" -v o="$orvane_median" 'BEGIN {
  printf "%-36s %12.3f %14s  orvane takes %.0fx the I/O floor\n", "I/O floor (same bytes in and out)", f, "", o / f }'
for f in "${floors[@]}"; do
  printf 'orvane -q takes %s the time of %s\n' "$(ratio_stats "${times[1]}" "${times[f]}" 1)" \
    "${names[f]#floor: }"
done

# Start-up: 50 runs of one line in one shell loop on the same core, held
# against the same loop of bc -l, in interleaved rounds.
startup_rounds=21
startup_seconds() {  # startup_seconds COMMAND_LINE: one loop's seconds
  seconds "i=0; while [ \$i -lt 50 ]; do $1 >/dev/null; i=\$((i + 1)); done"
}
startup_names=(orvane "orvane -q")
startup_commands=("echo '1+2*3#' | \"$orvane\"" "echo '1+2*3#' | \"$orvane\" -q")
if [ -n "$baseline" ]; then
  startup_names+=("orvane at $baseline_label" "orvane -q at $baseline_label")
  startup_commands+=("echo '1+2*3#' | \"$baseline\"" "echo '1+2*3#' | \"$baseline\" -q")
fi
declare -a startup_times
bc_times=""
for ((round = 0; round < startup_rounds; round++)); do
  bc_times+="$(startup_seconds "echo '1+2*3' | bc -l") "
  for i in "${!startup_commands[@]}"; do
    startup_times[i]+="$(startup_seconds "${startup_commands[i]}") "
  done
done
printf '\nstart-up: 50 runs of one line in one shell loop on core %s, %s rounds: bc -l %.2f ms a run\n' \
  "$core" "$startup_rounds" "$(awk -v t="$(median "$bc_times")" 'BEGIN { print t * 20 }')"
for i in "${!startup_names[@]}"; do
  printf '%-36s %.2f ms a run, %s the time of bc -l\n' "${startup_names[i]}" \
    "$(awk -v t="$(median "${startup_times[i]}")" 'BEGIN { print t * 20 }')" \
    "$(ratio_stats "${startup_times[i]}" "$bc_times" 1)"
done

head -n 10000 "$work/orvane.in" >"$work/ten-thousand.in"
peak() { /usr/bin/time -f '%M' "$orvane" <"$1" 2>&1 >/dev/null | tail -1; }
printf '\npeak memory: %s KiB for 10,000 lines, %s KiB for %s lines\n' \
  "$(peak "$work/ten-thousand.in")" "$(peak "$work/orvane.in")" "$lines"
