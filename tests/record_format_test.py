#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A quiz's record: every object --record appends holds to the schema beside
docs/record-format.md, on typed lines, seeded exercises of every level,
hostile lines and learners' names, answers right, wrong, missing and cut
short; its counts add up, its line reads back to its bytes, and the grader
reads it.

    record_format_test.py ORVANE_BINARY SCHEMA
"""
import json
import os
import random
import subprocess
import sys
import tempfile
import unittest

try:
    import jsonschema
except ImportError:  # the test command installs python3-jsonschema; without it, skip
    print("python3-jsonschema is missing: the record format tests skip")
    sys.exit(77)

BINARY, SCHEMA = sys.argv[1:3]
del sys.argv[1:3]

ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"}


def shown(data):
    """The bytes as the trace shows them."""
    out = []
    for byte in data:
        if byte == 0x5C:
            out.append("\\\\")
        elif 0x20 <= byte < 0x7F:
            out.append(chr(byte))
        else:
            out.append({9: "\\t", 13: "\\r", 10: "\\n"}.get(byte, f"\\x{byte:02x}"))
    return "".join(out)


def quiz(record, typed, options):
    """Runs the plain quiz off a terminal on `typed` (bytes), appending to `record`."""
    args = [BINARY, "--plain", "-q", f"--record={record}"] + options
    done = subprocess.run(args, input=typed, env=ENV, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, check=False)
    assert done.returncode == 0, done.stderr
    with open(record, "rb") as kept:
        return [json.loads(line) for line in kept.read().decode().splitlines()]


def random_answers(rng, count):
    """Typed lines as a learner might give them: answers, words, numbers, slips."""
    choices = [">", "<", "=", "!", "stack", "reduce", "error", "6", "2.5", "-1", "x", ""]
    return b"".join(rng.choice(choices).encode() + b"\n" for _ in range(count))


class RecordFormatTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SCHEMA, encoding="utf-8") as schema:
            cls.validator = jsonschema.Draft202012Validator(json.load(schema))
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def record_path(self, name):
        return os.path.join(self.folder.name, name + ".jsonl")

    def check_run(self, objects):
        """One run's objects: the schema, the counts, the order, the bytes."""
        for obj in objects:
            errors = [e.message for e in self.validator.iter_errors(obj)]
            self.assertEqual(errors, [], obj)
        *exercises, run = objects
        self.assertEqual(run["kind"], "run")
        self.assertEqual(run["exercises"], len(exercises))
        for number, exercise in enumerate(exercises, 1):
            self.assertEqual(exercise["kind"], "exercise")
            self.assertEqual(exercise["exercise"], number)
            self.assertEqual(shown(bytes.fromhex(exercise["line_hex"])), exercise["line"])
            steps = exercise["steps"]
            self.assertEqual(exercise["asked"], len(steps))
            self.assertEqual(exercise["answered"], sum(s["given"] is not None for s in steps))
            self.assertEqual(exercise["right"], sum(s["right"] for s in steps))
            for step in steps:
                self.assertEqual(step["right"], step["given"] == step["expected"], step)
            values = [s["value"] for s in steps if s["value"] is not None]
            self.assertEqual(exercise["values_asked"], len(values))
            self.assertEqual(exercise["values_right"], sum(v["right"] for v in values))
            # The answers ran out only where it is interrupted.
            missing = any(s["given"] is None for s in steps) or any(
                v["given"] is None for v in values)
            self.assertEqual(exercise["status"] == "interrupted", missing, exercise)
            for key in ("learner", "seed", "level", "version"):
                self.assertEqual(exercise[key], run[key])
        for key in ("asked", "answered", "right", "values_asked", "values_right"):
            self.assertEqual(run[key], sum(e[key] for e in exercises), key)

    def test_typed_lines_and_names(self):
        lines = [b"2*3#", b"3*(7-2)#", b"4/0#", b"(1#", b"1)#", b"1+#", b"2(3)#", b"#",
                 b"\xff1+2#", b"1\\2+3#", b"9" * 120 + b"*" + b"9" * 120 + b"#", b"1+" * 60 + b"1#"]
        names = ["Ann", "李雷", 'A "quoted" \\ name', "tab\there", "esc\x1b[2J", "x" * 300]
        rng = random.Random(2026)
        for i, name in enumerate(names):
            typed = b"".join(line + b"\n" + random_answers(rng, 40) for line in lines)
            for values in ([], ["--quiz-values"]):
                record = self.record_path(f"typed-{i}-{len(values)}")
                objects = quiz(record, typed, ["--quiz"] + values + [f"--learner={name}"])
                self.check_run(objects)
                self.assertEqual(objects[0]["learner"], name)
                self.assertIsNone(objects[0]["seed"])

    def test_seeded_exercises_cut_short_or_not(self):
        rng = random.Random(7)
        for seed in range(30):
            level = 1 + seed % 3
            answers = random_answers(rng, rng.choice([3, 30, 400]))
            options = ["--quiz-values" if seed % 2 else "--quiz", f"--exercises={1 + seed % 5}",
                       f"--seed={seed * 2654435761 % 2**32}", f"--level={level}"]
            objects = quiz(self.record_path(f"seeded-{seed}"), answers, options)
            self.check_run(objects)
            self.assertEqual(objects[-1]["level"], level)
            self.assertIsNone(objects[-1]["learner"])

    def test_runs_appended_to_one_file_are_graded(self):
        record = self.record_path("class")
        typed = b"2*3#\n>\n<\n6\n=\n1+#\n>\n<\n"
        for learner in ("Ann", "Bo"):
            quiz(record, typed, ["--quiz-values", f"--learner={learner}"])
        with open(record, "rb") as kept:
            objects = [json.loads(line) for line in kept.read().decode().splitlines()]
        self.check_run(objects[:3])
        self.check_run(objects[3:])
        graded = subprocess.run([BINARY, "--grade", record], env=ENV, capture_output=True,
                                check=False)
        self.assertEqual(graded.returncode, 0, graded.stderr)
        self.assertIn(b"Bo: steps right: 5 of 5 in 2 exercises; values right: 1 of 1\n",
                      graded.stdout)


if __name__ == "__main__":
    unittest.main()
