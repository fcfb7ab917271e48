#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps as data: every object --trace-format=json writes holds to the
schema beside docs/trace-format.md, on random and hostile lines; the bytes are
the same in every locale; the JSON and the TSV forms read back to the same
steps as the table -t writes.

    trace_format_test.py ORVANE_BINARY SCHEMA LOCALE_DIR
"""
import json
import os
import random
import subprocess
import sys
import unittest

try:
    import jsonschema
except ImportError:  # the test command installs python3-jsonschema; without it, skip
    print("python3-jsonschema is missing: the trace format tests skip")
    sys.exit(77)

BINARY, SCHEMA, LOCALES = sys.argv[1:4]
del sys.argv[1:4]


def random_line(rng):
    """A line of the calculator's characters, now and then a stray one."""
    pieces = []
    for _ in range(rng.randrange(1, 14)):
        pieces.append(rng.choice([
            str(rng.randrange(0, 100)), str(rng.randrange(0, 10)), "+", "-", "*", "/", "(", ")",
            "(", ")", " ", "$", "\t", "0", "#"]))
    if rng.random() < 0.8:
        pieces.append("#")
    return "".join(pieces).encode()


HOSTILE = [
    b"3*(7-2)#", b"4/0#", b"(1#", b"1)#", b"1 2#", b"#", b"1+2", b"", b"   ", b"+#", b"1+#",
    b"2(3)#", b"()#", b"(1)2#", b"1+/2#", b"(-1)#", b"(1+)#", b"(0-1)*0#",
    b"9" * 127 + b"*" + b"9" * 126 + b"#", b"(" * 120 + b"1" + b")" * 120 + b"#",
    b"1+" * 127 + b"1#", b"1" * 255, b"7" * 300 + b"#",
    b"\xff1+2#", b"\x80#", "é+1#".encode(), b"1+\x002#", b"1\\2#", b'"1"+2#', b"1\r#",
    b"\x1b[31m1#", b"1+2#\r",
]


def run(form, lines, env_extra=None):
    env = {"PATH": "/usr/bin:/bin", "LOCPATH": LOCALES}
    env.update(env_extra or {"LC_ALL": "C.UTF-8"})
    args = [BINARY] + ([f"--trace-format={form}"] if form else ["-q", "-t"])
    done = subprocess.run(args, input=b"\n".join(lines) + b"\n", env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def objects(output):
    """The JSON objects, a line each, their numbers kept as written."""
    return [json.loads(line, parse_int=str, parse_float=str)
            for line in output.decode("utf-8").splitlines()]


def tables(output):
    """The tables -t writes, in order: the rows of each as dicts keyed by the
    header's columns, or for a refused line the refusal's sentence."""
    found = []
    lines = output.decode("utf-8").splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("The syntax check refuses"):
            found.append(line)
        elif line.startswith("Step  Operators"):
            names = line.split()
            starts = [line.index(name) for name in names]
            rows = []
            # A row: its number, then the operators from the marker.
            while (i + 1 < len(lines) and lines[i + 1][:starts[1]].strip().isdigit()
                   and lines[i + 1][starts[1]:starts[1] + 1] == "#"):
                i += 1
                row = lines[i]
                cells = [row[a:b] for a, b in zip(starts, starts[1:] + [len(row)])]
                rows.append({name: cell.strip() for name, cell in zip(names, cells)})
            found.append(rows)
        i += 1
    return found


def shown_bytes(data):
    """The bytes as the trace shows them."""
    named = {0x5C: "\\\\", 0x09: "\\t", 0x0D: "\\r", 0x0A: "\\n"}
    return "".join(named.get(b) or (chr(b) if 0x20 <= b < 0x7F else f"\\x{b:02x}")
                   for b in data)


def shown_operands(numbers):
    return " ".join(numbers)


class TraceFormatTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rng = random.Random(2026)
        cls.lines = HOSTILE + [random_line(rng) for _ in range(1500)]
        # What the calculator reads: a line feed ends a line, and a line that
        # begins with # is the clear command, which is no evaluated line.
        cls.json = run("json", cls.lines)
        cls.objects = objects(cls.json)
        evaluated = [l for l in cls.lines if not l.startswith(b"#")]
        assert len(cls.objects) == len(evaluated), (len(cls.objects), len(evaluated))

    def test_every_object_holds_to_the_schema(self):
        with open(SCHEMA, encoding="utf-8") as f:
            schema = json.load(f)
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema)
        for line in self.json.decode("utf-8").splitlines():
            errors = list(validator.iter_errors(json.loads(line)))
            self.assertEqual(errors, [], line)
        outcomes = {o["outcome"] for o in self.objects}
        self.assertEqual(outcomes, {"value", "division_by_zero", "unbalanced", "invalid",
                                    "no_terminator"})
        actions = {s["action"] for o in self.objects for s in o["steps"]}
        self.assertEqual(len(actions), 12, actions)
        self.assertTrue(any(o["refused"] for o in self.objects))

    def test_numbers_and_bytes(self):
        numbers = [int(o["number"]) for o in self.objects]
        self.assertEqual(numbers, sorted(set(numbers)))
        by_line = {bytes.fromhex(o["line_hex"]): o for o in self.objects}
        self.assertEqual(by_line[b"1+"]["outcome"], "no_terminator")  # cut at the NUL
        self.assertEqual(by_line[b"\xff1+2#"]["line"], "\\xff1+2#")
        self.assertEqual(by_line[b"1\\2#"]["line"], "1\\\\2#")
        for data, got in by_line.items():
            self.assertEqual(got["line"], shown_bytes(data))
        self.assertEqual(by_line[b"1" * 255]["outcome"], "no_terminator")
        self.assertEqual(by_line[b"7" * 255]["outcome"], "no_terminator")  # cut at 255 bytes
        self.assertEqual(by_line[b"9" * 127 + b"*" + b"9" * 126 + b"#"]["value"], "1e+253")
        self.assertEqual(by_line[b"(0-1)*0#"]["value"], "-0")
        self.assertEqual(by_line[b"3*(7-2)#"]["answer"], "15.0000")
        self.assertEqual(by_line[b"4/0#"]["answer"], "你输入的表达式存在除数为0，请检查后重新输入。")

    def test_the_same_bytes_in_every_locale(self):
        for form in ("json", "tsv"):
            expected = run(form, self.lines)
            for env in ({"LC_ALL": "C"}, {"LC_ALL": "zh_CN.UTF-8"}, {"LC_ALL": "zh_CN.GBK"},
                        {"LC_ALL": "zh_CN.UTF-8", "LANGUAGE": "zh_CN"},
                        {"LC_ALL": "en_US.ISO-8859-1"}):
                self.assertEqual(run(form, self.lines, env), expected, (form, env))

    def test_the_same_steps_as_the_table(self):
        found = tables(run(None, self.lines))
        self.assertEqual(len(found), len(self.objects))
        for got, table in zip(self.objects, found):
            if got["refused"]:
                self.assertIn(f"column {got['refused']['column']}:", table, got["line"])
                continue
            self.assertEqual(len(table), len(got["steps"]), got["line"])
            before = got["initial"]
            for step, row in zip(got["steps"], table):
                self.assertEqual(row["Step"], step["step"])
                self.assertEqual(row["Operators"], before["operators"], got["line"])
                self.assertEqual(row["Operands"], shown_operands(before["operands"]), got["line"])
                self.assertEqual(row["Entry"], step["entry"] or "", got["line"])
                rest = bytes.fromhex(got["line_hex"])[int(step["column"]) - 1:]
                rest = rest[:rest.index(b"#") + 1] if b"#" in rest else rest  # the scan ends there
                self.assertEqual(row["Rest"], shown_bytes(rest).strip(), got["line"])
                if step["skipped"]:
                    self.assertTrue(row["Action"].endswith("; skipped " + step["skipped"]), row)
                before = step

    def test_the_tsv_rows_are_the_json_steps(self):
        rows = run("tsv", self.lines).decode("utf-8").split("\n")
        self.assertEqual(rows[0], "# orvane-trace/1")
        header = rows[1].split("\t")
        self.assertEqual(rows[-1], "")
        cells = [dict(zip(header, row.split("\t"))) for row in rows[2:-1]]
        self.assertTrue(all(len(row.split("\t")) == len(header) for row in rows[2:-1]))
        by_number = {}
        for row in cells:
            by_number.setdefault(row["line"], []).append(row)
        self.assertEqual(len(by_number), len(self.objects))
        for got in self.objects:
            line_rows = by_number[got["number"]]
            self.assertEqual(line_rows[0]["step"], "0")
            self.assertEqual(line_rows[0]["read"], got["line"])
            if got["refused"]:
                self.assertEqual(line_rows[0]["action"], "refused")
                self.assertEqual(line_rows[0]["rule"], got["refused"]["why"])
                continue
            self.assertEqual(len(line_rows), len(got["steps"]) + 1)
            for step, row in zip(got["steps"], line_rows[1:]):
                operation = step["operation"] or {}
                value = step["value"] or (operation.get("value") or "")
                self.assertEqual(
                    [row["step"], row["column"], row["read"], row["skipped"], row["entry"],
                     row["rule"], row["action"], row["left"], row["op"], row["right"],
                     row["value"], row["operators"], row["operands"]],
                    [step["step"], step["column"], step["read"] or "", step["skipped"] or "",
                     step["entry"] or "", step["rule"] or "", step["action"],
                     operation.get("left") or "", operation.get("op") or "",
                     operation.get("right") or "", value, step["operators"],
                     shown_operands(step["operands"])], got["line"])


if __name__ == "__main__":
    unittest.main()
