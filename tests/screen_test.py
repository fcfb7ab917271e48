#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the calculator on a pseudo-terminal and reads its screen back through
a terminal emulator that keeps each cell's colours (pyte): what a person sees
after the window changes its size.

    screen_test.py ORVANE_BINARY [LOCALE_DIR]
"""
import re
import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

try:
    import pyte
except ImportError:  # the test command installs python3-pyte; without it, skip
    print("python3-pyte is missing: the screen tests skip")
    sys.exit(77)

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else ""
LOCALES = sys.argv.pop(1) if len(sys.argv) > 1 else ""  # the build's generated locales
CUBE_AQUA = "008787"  # what pyte calls the 256-colour cube's colour 30
PROMPT_RULE = "-" * 37
PAUSE_LINE = "请按任意键继续. . ."


class BackColourEraseScreen(pyte.Screen):
    """Erases as xterm does (back-colour erase): every cell of the erased part
    takes the current background. pyte 0.8 changes only the cells it has
    written before, so a fresh screen would keep its default background."""

    def erase_in_display(self, how=0, *args, **kwargs):
        if how == 0:
            rows = range(self.cursor.y + 1, self.lines)
        elif how == 1:
            rows = range(self.cursor.y)
        else:
            rows = range(self.lines)
        self.dirty.update(rows)
        for y in rows:
            line = self.buffer[y]
            for x in range(self.columns):
                line[x] = self.cursor.attrs
        if how in (0, 1):
            self.erase_in_line(how)


class Session:
    """The calculator on a pseudo-terminal of `lines` x `columns`."""

    def __init__(self, env, lines=24, columns=80, arguments=()):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(BINARY, [BINARY, *arguments], env)
        self.screen = BackColourEraseScreen(columns, lines)
        self.stream = pyte.ByteStream(self.screen)
        self.received = 0  # the bytes read so far
        self._set_size(lines, columns)

    def close(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)

    def _set_size(self, lines, columns):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))

    def resize(self, lines, columns):
        """Makes the window `lines` x `columns`: the terminal and its screen."""
        self.screen.resize(lines, columns)
        self._set_size(lines, columns)

    def send(self, keys):
        os.write(self.fd, keys)

    def pump(self, seconds):
        """Reads for `seconds`."""
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            if select.select([self.fd], [], [], left)[0]:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return
                self.received += len(data)
                self.stream.feed(data)

    def wait(self, ready, seconds=20):
        """Reads until `ready(self)` holds; returns whether it did in time."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if ready(self):
                return True
            self.pump(0.05)
        return ready(self)

    def text(self):
        """The screen's lines, without the blanks at their ends."""
        return [line.rstrip() for line in self.screen.display]

    def shows(self, piece):
        return any(piece in line for line in self.text())

    def cells_not_in(self, background):
        """Returns how many cells have another background than `background`."""
        return sum(1 for y in range(self.screen.lines) for x in range(self.screen.columns)
                   if self.screen.buffer[y][x].bg != background)


ENV = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "HOME": "/nonexistent"}


class WindowGrowsTest(unittest.TestCase):
    """After the window grows the whole screen is in the calculator's colours
    and shows what it showed, cursor included."""

    def setUp(self):
        self.session = Session(ENV)

    def tearDown(self):
        self.session.close()

    def grow_and_compare(self):
        s = self.session
        s.pump(0.3)  # the screen is still
        before = (s.text(), s.screen.cursor.x, s.screen.cursor.y)
        self.assertEqual(s.cells_not_in(CUBE_AQUA), 0, "the screen before the change")
        s.resize(30, 100)
        # Drawn again whole: every cell painted, the text and the cursor back.
        painted = s.wait(lambda s: s.cells_not_in(CUBE_AQUA) == 0
                         and s.text()[:len(before[0])] == before[0]
                         and (s.screen.cursor.x, s.screen.cursor.y) == before[1:])
        self.assertTrue(s.cells_not_in(CUBE_AQUA) == 0,
                        "%d cells keep the terminal's own background:\n%s"
                        % (s.cells_not_in(CUBE_AQUA), "\n".join(s.text())))
        self.assertTrue(painted, "\n".join(s.text()))
        after = (s.text(), s.screen.cursor.x, s.screen.cursor.y)
        # The new lines at the bottom are empty.
        self.assertEqual(after[0][:len(before[0])], before[0])
        self.assertEqual(after[0][len(before[0]):], [""] * (30 - len(before[0])))
        self.assertEqual(after[1:], before[1:], "the cursor stands where it stood")

    def test_at_the_prompt_with_a_half_typed_line(self):
        s = self.session
        self.assertTrue(s.wait(lambda s: s.shows(PROMPT_RULE)), s.text())
        s.send(b"12+3\x1b[D")
        self.assertTrue(s.wait(lambda s: s.shows("12+3") and s.screen.cursor.x == 3), s.text())
        self.grow_and_compare()
        s.send(b"4\x05#\r")  # typed where the cursor stood: 12+43#
        self.assertTrue(s.wait(lambda s: s.shows("计算结果为:55.0000。")), s.text())

    def test_at_the_pause(self):
        s = self.session
        self.assertTrue(s.wait(lambda s: s.shows(PROMPT_RULE)), s.text())
        s.send(b"12*12#\r")
        self.assertTrue(s.wait(lambda s: s.shows(PAUSE_LINE)), s.text())
        self.grow_and_compare()
        self.assertTrue(s.shows("12*12#") and s.shows("计算结果为:144.0000。"), s.text())


class LineEditingScreenTest(unittest.TestCase):
    """The line being typed, as the screen shows it."""

    def setUp(self):
        self.session = Session(ENV)
        self.assertTrue(self.session.wait(lambda s: s.shows(PROMPT_RULE)), self.session.text())

    def tearDown(self):
        self.session.close()

    def test_ctrl_l_draws_the_screen_once(self):
        s = self.session
        s.send(b"5+5\x1b[D")
        self.assertTrue(s.wait(lambda s: s.shows("5+5") and s.screen.cursor.x == 2), s.text())
        s.pump(0.2)
        before = s.text()
        for _ in range(2):
            received = s.received
            s.send(b"\x0c")
            # Drawn again (more than the line came), and back as it was.
            s.wait(lambda s: s.received - received > 100 and s.text() == before)
        self.assertEqual(s.text(), before, "one banner, one prompt, one copy of the line")
        self.assertEqual((s.screen.cursor.x, s.screen.cursor.y), (2, before.index("5+5")))
        self.assertEqual(s.cells_not_in(CUBE_AQUA), 0, "in the calculator's colours")
        s.send(b"0#\r")  # typed where the cursor stood: 5+0#5
        self.assertTrue(s.wait(lambda s: s.shows("计算结果为:5.0000。")), s.text())
        self.assertEqual(sum(line.count("5+0#5") for line in s.text()), 1, s.text())

    def test_a_long_line_wraps_whole(self):
        s = self.session
        # 79 columns, a Chinese character that cannot take the last one, and
        # more: 102 columns in all.
        line = "1+" * 39 + "1" + "中" + "+2" * 10 + "#"
        s.send(line.encode()[:-1])
        self.assertTrue(s.wait(lambda s: s.shows("+2+2")), s.text())
        rule = s.text().index(PROMPT_RULE)

        def typed():
            rows = s.text()[rule + 1:rule + 3]
            return "".join(rows)

        self.assertEqual(typed(), line[:-1], "\n".join(s.text()))
        s.send(b"#\r")
        self.assertTrue(s.wait(lambda s: s.shows("计算结果为:60.0000。")), s.text())
        self.assertEqual(typed(), line, "the answer screen shows the line whole")
        self.assertEqual(s.text()[rule + 1], "1+" * 39 + "1", "the character is not split")


MORE = "more: Space"  # the "more" line, in shorter words on a narrow window
# The steps of 3*(7-2)#: the operators, the operands and the rest of the line
# before each.
STEPS = [("#", "", "3*(7-2)#"), ("#", "3", "*(7-2)#"), ("#*", "3", "(7-2)#"),
         ("#*(", "3", "7-2)#"), ("#*(", "3 7", "-2)#"), ("#*(-", "3 7", "2)#"),
         ("#*(-", "3 7 2", ")#"), ("#*(", "3 5", ")#"), ("#*", "3 5", "#"), ("#", "15", "#")]


def whole_rows(lines):
    """Returns the step numbers whose rows the lines show with their stacks and
    rest of the line whole."""
    seen = set()
    for line in lines:
        collapsed = " ".join(line.split())
        for number, (operators, operands, rest) in enumerate(STEPS, 1):
            expected = " ".join(part for part in (str(number), operators, operands, rest) if part)
            if collapsed == expected or collapsed.startswith(expected + " "):
                seen.add(number)
    return seen


class TraceScreenTest(unittest.TestCase):
    """The trace of a line on the calculator's screen, as a person sees it."""

    def start(self, lines, columns, env=ENV):
        self.session = Session(env, lines, columns, ["-t"])
        self.assertTrue(self.session.wait(lambda s: s.shows(PROMPT_RULE)), self.session.text())

    def tearDown(self):
        self.session.close()

    def page_through(self, line, at_more=None):
        """Types `line` and a key at every "more" line; returns every screen
        shown at a stop, the pause's last. `at_more` may act at the first."""
        s = self.session
        s.send(line.encode() + b"\r")
        screens = []
        for _ in range(20):
            self.assertTrue(s.wait(lambda s: s.shows(MORE) or s.shows(PAUSE_LINE)), s.text())
            s.pump(0.2)
            screens.append(s.text())
            if s.shows(PAUSE_LINE):
                return screens
            if at_more is not None and len(screens) == 1:
                at_more(s)
            else:
                s.send(b" ")
            s.pump(0.1)
        self.fail("no pause")

    def test_rows_whole_on_80_columns(self):
        self.start(30, 80)  # the legend, with each table, takes eight rows
        for line, actions in (("3*(7-2)#", ["push ( : ( is always stacked",
                                            "# meets the marker: result 15"]),
                              ("12/5#", ["apply 12/5=2.4", "# meets the marker: result 2.4"])):
            screens = self.page_through(line)
            self.assertEqual(len(screens), 1, "no stop: the table and the answer fit")
            shown = screens[0]
            for action in actions:
                self.assertTrue(any(row.endswith(action) for row in shown), shown)
            self.assertTrue(all(len(row) <= 80 for row in shown))
            self.assertTrue(any(row.startswith("Each row shows the stacks") for row in shown),
                            "the legend with each table: " + "\n".join(shown))
            if line == "3*(7-2)#":
                self.assertEqual(whole_rows(shown), set(range(1, 11)), shown)
            self.session.send(b" ")  # the pause: then a clean prompt again
            self.assertTrue(self.session.wait(lambda s: s.text()[5] == "" and not s.shows(PAUSE_LINE)))
            self.session.pump(0.2)

    @unittest.skipUnless(LOCALES, "no generated locales given")
    def test_rows_whole_on_80_columns_in_chinese(self):
        self.start(30, 80, {**ENV, "LC_ALL": "zh_CN.UTF-8", "LOCPATH": LOCALES})
        shown = self.page_through("3*(7-2)#")[0]
        for action in ("将 ( 压入运算符栈：左括号总入栈", "# 遇到栈底标记：结果为 15"):
            self.assertTrue(any(row.endswith(action) for row in shown), shown)
        self.assertEqual(whole_rows(shown), set(range(1, 11)), shown)

    def test_stacks_and_rest_whole_on_40_columns(self):
        self.start(24, 40)
        screens = self.page_through("3*(7-2)#")
        self.assertGreater(len(screens), 1, "the table takes more than a windowful")
        self.assertEqual(whole_rows([row for screen in screens for row in screen]),
                         set(range(1, 11)))
        # Each later windowful shows the header before its rows (after the
        # rest of the legend, where the legend is longer than a windowful).
        for screen in screens[1:]:
            table = [row for row in screen if row.startswith("Step ") or row[:1].isdigit()]
            if table:
                self.assertTrue(table[0].startswith("Step "), screen)

    def test_a_new_size_at_the_more_line_lays_the_rest_out_again(self):
        self.start(24, 40)

        def resize(s):  # no key: the rest comes laid out again, at a "more" line
            s.resize(20, 60)
            s.pump(0.5)

        screens = self.page_through("3*(7-2)#", resize)
        self.assertEqual(whole_rows([row for screen in screens for row in screen]),
                         set(range(1, 11)))
        for screen in screens[1:]:
            self.assertTrue(all(len(row) <= 60 for row in screen), screen)
            self.assertTrue(any(row.startswith("Step ") for row in screen), screen)
        after = screens[1]
        self.assertFalse(any(len(row) > 40 and row.startswith("    ") for row in after),
                         "laid out for 60 columns: " + "\n".join(after))

    def test_q_at_the_more_line_skips_to_the_answer(self):
        self.start(24, 40)
        screens = self.page_through("3*(7-2)#", lambda s: s.send(b"q"))
        self.assertEqual(len(screens), 2)
        answer = screens[1]
        self.assertTrue(any("计算结果为:15.0000。" in row for row in answer), answer)
        self.assertIn(PAUSE_LINE, answer[-1] if answer[-1] else "\n".join(answer))


class RewriteScreenTest(unittest.TestCase):
    """-r on a narrow screen: the refusal wraps between words."""

    def test_refusal_wraps_between_words(self):
        session = Session(ENV, 24, 40, ["-r"])
        try:
            self.assertTrue(session.wait(lambda s: s.shows(PROMPT_RULE)), session.text())
            session.send(b"1+/2#\r")
            self.assertTrue(session.wait(lambda s: s.shows(PAUSE_LINE)), session.text())
            sentence = ("The syntax check refuses column 3: the operator / right after the "
                        "operator +, two operators in a row.")
            rows = [row for row in session.text() if row]
            at = next(i for i, row in enumerate(rows) if row.startswith("The syntax check"))
            shown = []
            for row in rows[at:]:
                shown.append(row)
                if row.endswith("in a row."):
                    break
            self.assertEqual(" ".join(shown), sentence, "\n".join(session.text()))
        finally:
            session.close()


RIGHT, LEFT, HOME, END = b"\x1b[C", b"\x1b[D", b"\x1b[H", b"\x1b[F"
RXVT_HOME, RXVT_END = b"\x1b[7~", b"\x1b[8~"


class StepperScreenTest(unittest.TestCase):
    """--step on the screen: the step shown, the character marked, the cell lit,
    read back from the cells' reverse video."""

    def start(self, lines=24, columns=80, arguments=("-s",), line=b"3*(7-2)#", env=ENV):
        self.session = Session(env, lines, columns, list(arguments))
        rule = PROMPT_RULE[:columns]  # a narrow window wraps it
        self.assertTrue(self.session.wait(lambda s: s.shows(rule)), self.session.text())
        self.session.send(line + b"\r")
        self.assertTrue(self.session.wait(lambda s: s.shows("Step 1 of ")), self.session.text())

    def tearDown(self):
        self.session.close()

    def marked(self, y):
        screen = self.session.screen
        return [x for x in range(screen.columns) if screen.buffer[y][x].reverse]

    def shown(self):
        """Returns the step shown, the character marked in the line, and the
        lit cell as (row, column) of the table's headings, or None."""
        s = self.session
        text = s.text()
        step = next((line for line in text if line.startswith("Step ")), None)
        line_y = next((y for y, line in enumerate(text) if line.startswith("Line: ")), None)
        if step is None or line_y is None:
            return None  # no view, or one being drawn
        step = step.split(",")[0]
        marks = self.marked(line_y)
        character = text[line_y][marks[0]] if marks else None
        heading_y = next((y for y, line in enumerate(text) if "+  -  *  /  (  )  #" in line), None)
        cell = None
        if heading_y is not None:
            for y in range(heading_y + 1, heading_y + 8):
                lit = self.marked(y)
                if lit:
                    centre = lit[len(lit) // 2]
                    cell = (text[y].split()[-8], text[heading_y][centre])
        return step, character, cell

    def keys(self, *keys):
        for key in keys:
            self.session.send(key)
            self.session.pump(0.15)
        self.session.pump(0.2)

    def test_keys_move_through_the_steps(self):
        for keys, expected in (
                ((), ("Step 1 of 10", "3", None)),
                ((RIGHT,), ("Step 2 of 10", "*", ("*", "#"))),
                ((RIGHT, LEFT), ("Step 1 of 10", "3", None)),
                ((END,), ("Step 10 of 10", "#", ("#", "#"))),
                ((END, HOME), ("Step 1 of 10", "3", None)),
                ((b"7", b"\r"), ("Step 7 of 10", ")", (")", "-"))),
                ((b"3", b"\r"), ("Step 3 of 10", "(", None))):  # a rule decides: no cell
            with self.subTest(keys=keys):
                self.start()
                self.keys(*keys)
                self.session.wait(lambda s: self.shown() == expected)
                self.assertEqual(self.shown(), expected, "\n".join(self.session.text()))
                self.session.close()
        self.session = Session(ENV)  # for tearDown

    def test_q_midway_shows_the_end_then_the_answer_and_the_pause(self):
        self.start()
        self.keys(RIGHT, RIGHT, b"q")
        s = self.session
        self.assertTrue(s.wait(lambda s: s.shows("The end: 10 steps") and s.shows("计算结果为:15.0000。")),
                        s.text())
        self.assertFalse(s.shows(PAUSE_LINE), s.text())
        self.keys(b"q")
        self.assertTrue(s.wait(lambda s: s.shows(PAUSE_LINE)), s.text())
        self.assertTrue(s.shows("计算结果为:15.0000。") and s.shows("3*(7-2)#"), s.text())
        self.assertEqual(s.cells_not_in(CUBE_AQUA), 0, "in the calculator's colours")

    def test_keys_past_the_end_keep_the_answer(self):
        """Right pressed again and again at the last step, 0.2 s apart, or
        held: the answer and the score stay, and no pause comes."""
        for arguments, keys, score in (
                (("-s",), (END,) + (RIGHT,) * 3, None),
                (("-s",), (END, RIGHT * 30), None),
                (("--quiz",), (b" ", b">", b" ", b" ", b"<", b" ", b"=", b" ", RIGHT, RIGHT),
                 "steps right: 3 of 3")):
            with self.subTest(arguments=arguments, keys=keys):
                self.start(arguments=arguments, line=b"1+2#" if score else b"3*(7-2)#")
                for key in keys:
                    self.session.send(key)
                    self.session.pump(0.2)
                self.session.pump(0.3)
                s = self.session
                answer = "计算结果为:3.0000。" if score else "计算结果为:15.0000。"
                self.assertTrue(s.shows(answer), s.text())
                if score:
                    self.assertTrue(s.shows(score), s.text())
                self.assertFalse(s.shows(PAUSE_LINE), s.text())
                self.assertTrue(s.text()[0].startswith("The end"), s.text())
                self.session.close()
        self.session = Session(ENV)  # for tearDown

    def test_a_doubled_q_does_not_skip_the_pause(self):
        self.start()
        self.session.send(b"q")
        self.session.pump(0.15)
        self.session.send(b"q")  # leaves the end view
        self.session.pump(0.2)
        self.session.send(b"q")  # too soon for the pause, which has begun
        s = self.session
        self.assertTrue(s.wait(lambda s: s.shows(PAUSE_LINE)), s.text())
        s.pump(0.3)
        self.assertTrue(s.shows(PAUSE_LINE) and s.shows("计算结果为:15.0000。"), s.text())
        s.send(b" ")
        self.assertTrue(s.wait(lambda s: not s.shows(PAUSE_LINE)), s.text())

    def test_a_key_redraws_only_what_changed(self):
        """A key that changes one step writes a few hundred bytes, not the
        screen; Ctrl+L draws it whole, and it shows the same."""
        self.start()
        s = self.session
        s.pump(0.3)
        for key, expected in ((b"\x1b[C", "Step 2 of 10"), (b"\x1b[C", "Step 3 of 10"),
                              (b"\x1b[D", "Step 2 of 10")):
            before = s.received
            s.send(key)
            self.assertTrue(s.wait(lambda s: s.shows(expected)), s.text())
            s.pump(0.2)
            self.assertLess(s.received - before, 500, s.text())
        partly = (s.text(), self.marked(1))
        before = s.received
        s.send(b"\x0c")
        s.wait(lambda s: s.received - before > 600 and (s.text(), self.marked(1)) == partly)
        self.assertGreater(s.received - before, 600, "drawn whole")
        self.assertEqual((s.text(), self.marked(1)), partly)

    def test_rxvt_home_and_end(self):
        env = {**ENV, "TERM": "rxvt-unicode"}
        self.start(env=env)
        self.keys(RXVT_END)
        self.assertEqual(self.shown()[0], "Step 10 of 10", self.session.text())
        self.keys(RXVT_HOME)
        self.assertEqual(self.shown()[0], "Step 1 of 10", self.session.text())

    def test_keys_as_terminfo_names_them(self):
        """A terminal whose Home and End are its own (the Sun console's
        \\E[214z and \\E[220z): read from its terminfo entry, compiled for the
        test on xterm's, which the emulator follows."""
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "orvane-test.src")
            with open(source, "w", encoding="ascii") as entry:
                entry.write("orvane-test|xterm with the Sun console's Home and End,\n"
                            "\tkhome=\\E[214z, kend=\\E[220z, use=xterm-256color,\n")
            subprocess.run(["tic", "-x", "-o", folder, source], check=True)
            self.start(env={**ENV, "TERM": "orvane-test", "TERMINFO": folder})
            self.keys(b"\x1b[220z")
            self.assertEqual(self.shown()[0], "Step 10 of 10", self.session.text())
            self.keys(b"\x1b[214z")
            self.assertEqual(self.shown()[0], "Step 1 of 10", self.session.text())

    def test_40_columns_show_the_table_stacks_action_and_keys(self):
        self.start(24, 40)
        self.keys(b"7", b"\r")
        s = self.session
        step, character, cell = self.shown()
        self.assertEqual((step, character, cell), ("Step 7 of 10", ")", (")", "-")), s.text())
        for piece in ("Operators", "Action: apply 7-2=5", "Keys:"):
            self.assertTrue(s.shows(piece), "\n".join(s.text()))
        self.assertTrue(all(len(line) <= 40 for line in s.text()))

    def test_small_windows_keep_the_step_on_top(self):
        for lines, columns in ((15, 40), (12, 40), (12, 30), (8, 20)):
            with self.subTest(lines=lines, columns=columns):
                self.start(lines, columns)
                self.keys(b"7", b"\r")
                s = self.session
                self.assertTrue(s.text()[0].startswith("Step 7 of 10"), "\n".join(s.text()))
                self.assertTrue(s.text()[1].startswith("Line: "), "\n".join(s.text()))
                self.assertTrue(s.shows("Operators") and s.shows("Action: "), "\n".join(s.text()))
                self.session.close()
        self.session = Session(ENV)  # for tearDown

    def test_a_new_size_draws_the_view_again(self):
        self.start()
        self.keys(b"7", b"\r")
        self.session.resize(30, 100)
        self.session.wait(lambda s: self.shown() == ("Step 7 of 10", ")", (")", "-"))
                          and s.cells_not_in(CUBE_AQUA) == 0)
        self.assertEqual(self.shown(), ("Step 7 of 10", ")", (")", "-")), self.session.text())
        self.assertEqual(self.session.cells_not_in(CUBE_AQUA), 0,
                         "every cell in the calculator's colours, marked or not")

    def test_a_small_window_leaves_the_table_out(self):
        self.start(15, 40)
        self.keys(RIGHT)
        step, character, cell = self.shown()
        self.assertEqual((step, character, cell), ("Step 2 of 10", "*", None))
        self.assertTrue(self.session.shows("Operators"), self.session.text())
        self.assertTrue(all(len(line) <= 40 for line in self.session.text()))

    def test_quiz_asks_then_shows(self):
        self.start(arguments=("--quiz",))
        self.keys(b" ")
        self.assertTrue(self.session.shows("what does this step do?"), self.session.text())
        self.assertEqual(self.shown()[2], None, "the cell stays dark until the answer")
        self.keys(b">")
        self.assertTrue(self.session.shows("Correct. row *, column #: > — stack *"),
                        self.session.text())
        self.assertEqual(self.shown(), ("Step 2 of 10", "*", ("*", "#")))

    def test_quiz_takes_the_tables_answer_at_a_zero_divisor(self):
        self.start(arguments=("--quiz",), line=b"7/(2-2)#")
        for key in (b" ", b">", b" ", b">", b" ", b" ", b">", b" ", b" ", b"<", b" ", b"=", b" "):
            self.keys(key)
        self.assertTrue(self.session.shows("what does this step do?"), self.session.text())
        self.keys(b"<")
        s = self.session
        self.assertTrue(s.shows("Correct. row #, column /: < — reduce first: 7/0"), s.text())
        self.assertEqual(self.shown(), ("Step 9 of 9", "#", ("#", "/")), "\n".join(s.text()))
        self.assertTrue(s.shows("Now: 7/0"), s.text())
        self.assertTrue(any(line.startswith("    /") and line[:28].rstrip().endswith(" 0")
                            for line in s.text()),
                        "the divisor as the step found it: " + "\n".join(s.text()))


if __name__ == "__main__":
    unittest.main()
