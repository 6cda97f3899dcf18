#!/usr/bin/env python3
"""Command-line behaviour that needs a terminal (or separate stdout and stderr).

Usage: terminal_tests.py MIRVEL TEST_NAME
Each test runs the interpreter on a small script written to a scratch folder,
under a pseudo-terminal where the behaviour depends on one, and exits non-zero
with a message when the behaviour is wrong.
"""
import os
import pty
import select
import subprocess
import sys
import tempfile
import time

MIRVEL = None
ESC = b"\x1b["


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def write_script(folder, text, name="t.mvl"):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


class Terminal:
    """The interpreter with stdin and/or stdout on a pseudo-terminal."""

    def __init__(self, args, cwd, stdout_to_terminal=True, env=None):
        self.master, slave = pty.openpty()
        full_env = dict(os.environ)
        full_env.pop("NO_COLOR", None)
        full_env["TERM"] = "xterm"
        if env:
            full_env.update(env)
        self.proc = subprocess.Popen(
            [MIRVEL] + args, cwd=cwd, stdin=slave,
            stdout=slave if stdout_to_terminal else subprocess.PIPE,
            stderr=slave if stdout_to_terminal else subprocess.PIPE,
            env=full_env, start_new_session=True)
        os.close(slave)
        self.output = b""
        self.started = time.monotonic()

    def read_for(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                return
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk

    def wait_for(self, needle, seconds):
        """Seconds since start when `needle` appeared, or None."""
        end = time.monotonic() + seconds
        while needle not in self.output and time.monotonic() < end:
            self.read_for(min(0.02, max(0.0, end - time.monotonic())))
        return time.monotonic() - self.started if needle in self.output else None

    def send(self, data):
        os.write(self.master, data)

    def finish(self, seconds=20):
        try:
            code = self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail("the interpreter did not end; output so far: %r" % self.output)
        self.read_for(0.1)
        os.close(self.master)
        return code


BUSY = "t = TIMER\nWHILE TIMER - t < 1.5\nWEND\n"


def test_live_output(folder):
    # A whole line and a partial line both show while the program still computes.
    script = write_script(folder, 'PRINT "first line"\n' + BUSY +
                          'PRINT "partial";\n' + BUSY + 'PRINT " end"\n')
    term = Terminal(["-q", script], folder)
    first = term.wait_for(b"first line", 1.2)
    if first is None:
        fail("a printed line did not show while the program computed: %r" % term.output)
    partial = term.wait_for(b"partial", 2.7)
    if partial is None or partial > 2.7:
        fail("a partial line did not show within the live-output interval: %r" % term.output)
    term.finish()


def test_key_wait_on_terminal(folder):
    # Both ends on the terminal: the window would vanish, so the run waits for a key.
    script = write_script(folder, 'PRINT "hello"\n')
    term = Terminal([script], folder)
    if term.wait_for(b"Execution complete.", 10) is None:
        fail("no closing line: %r" % term.output)
    term.read_for(0.6)
    if term.proc.poll() is not None:
        fail("the run ended without the final key wait")
    term.send(b"x")
    code = term.finish()
    if code != 0:
        fail("exit status %d after the key wait" % code)


def test_no_key_wait_into_pipe(folder):
    # Output into a pipe: nobody sees a wait, so there is none.
    script = write_script(folder, 'PRINT "hello"\n')
    term = Terminal([script], folder, stdout_to_terminal=False)
    try:
        out, _ = term.proc.communicate(timeout=5)
    except subprocess.TimeoutExpired:
        term.proc.kill()
        fail("the run waited for a key with its output in a pipe")
    os.close(term.master)
    if b"hello" not in out or ESC in out:
        fail("unexpected output into a pipe: %r" % out)


def test_help_has_no_key_wait(folder):
    term = Terminal(["--help"], folder)
    code = term.finish(5)
    if code != 0 or b"--check" not in term.output:
        fail("--help: status %d, output %r" % (code, term.output))


def test_where_on_terminal(folder):
    # On a terminal the location follows every message without --where.
    script = write_script(folder, 'PRINT "x"\nPRINT 1 MOD 0\n')
    term = Terminal(["-q", script], folder)
    code = term.finish()
    text = term.output.replace(b"\r", b"")
    if b"  at " + script.encode() + b":2: PRINT 1 MOD 0" not in text:
        fail("no location line on a terminal: %r" % text)
    if code != 0:
        fail("exit status %d" % code)


def test_colours(folder):
    script = write_script(folder, 'PRINT "x"\n')
    for env, expect_colour in (({}, True), ({"NO_COLOR": "1"}, False),
                               ({"TERM": "dumb"}, False), ({"NO_COLOR": ""}, True)):
        term = Terminal(["-q", script], folder, env=env)
        term.finish()
        if (ESC + b"37m" in term.output) != expect_colour:
            fail("colour codes with %r: %r" % (env, term.output))


def test_no_echo_while_running(folder):
    # Keys typed while the program computes do not land in its output.
    script = write_script(folder, 'PRINT "start"\n' + BUSY + 'PRINT "stop"\n')
    term = Terminal(["-q", script], folder)
    if term.wait_for(b"start", 5) is None:
        fail("no output")
    term.send(b"typed")
    term.wait_for(b"stop", 10)
    term.finish()
    if b"typed" in term.output:
        fail("typed keys were echoed: %r" % term.output)


def test_trace_to_stderr(folder):
    # The trace goes to stderr only, so the program's output stays clean.
    script = write_script(folder, 'FOR i = 1 TO 2\n  PRINT i\nNEXT i\n')
    proc = subprocess.run([MIRVEL, "-q", "-t", script], cwd=folder, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=10)
    if proc.stdout != b"1\n2\n":
        fail("program output with --trace: %r" % proc.stdout)
    expected = "".join("[%s:%d]\n" % (script, n) for n in (1, 2, 3, 2, 3))
    if proc.stderr.decode() != expected:
        fail("trace %r, expected %r" % (proc.stderr.decode(), expected))


def edit_line(folder, keys):
    """The line INPUT returns after typing `keys` on the terminal."""
    script = write_script(folder, 'LINE INPUT "> "; a$\nPRINT "<<" & a$ & ">>"\n')
    term = Terminal(["-q", script], folder)
    if term.wait_for(b"> ", 5) is None:
        fail("no prompt")
    for chunk in keys:
        term.send(chunk)
        time.sleep(0.05)
    term.finish()
    text = term.output.decode(errors="replace")
    start = text.rfind("<<")
    return text[start + 2:text.rfind(">>")]


LEFT, RIGHT, HOME, END, DELETE = b"\x1b[D", b"\x1b[C", b"\x1b[H", b"\x1b[F", b"\x1b[3~"


def test_input_line_editing(folder):
    cases = [
        ([b"helo", LEFT, b"l", b"\r"], "hello"),
        ([b"world", HOME, b"hello ", END, b"!", b"\r"], "hello world!"),
        ([b"abcd", HOME, DELETE, RIGHT, DELETE, b"\r"], "bd"),
        ([b"abc", b"\x01", b"x", b"\x05", b"y", b"\r"], "xabcy"),
        ([b"abcdef", LEFT, LEFT, b"\x0b", b"\r"], "abcd"),
        ([b"abcdef", LEFT, LEFT, b"\x15", b"\r"], "ef"),
        ([b"one two three", b"\x17", b"\r"], "one two "),
        ([b"ab", b"\x7f", b"c", b"\r"], "ac"),
    ]
    for keys, expected in cases:
        got = edit_line(folder, keys)
        if got != expected:
            fail("keys %r gave %r, expected %r" % (keys, got, expected))


def test_input_history(folder):
    script = write_script(folder, 'FOR i = 1 TO 3\n  LINE INPUT "> "; a$\n'
                          '  PRINT "[" & a$ & "]"\nNEXT i\n')
    term = Terminal(["-q", script], folder)
    UP = b"\x1b[A"
    for keys in ([b"first\r"], [b"second\r"], [UP, UP, b"!\r"]):
        if term.wait_for(b"> ", 5) is None:
            fail("no prompt")
        term.output = term.output[term.output.rfind(b"> ") + 2:]
        for chunk in keys:
            term.send(chunk)
            time.sleep(0.05)
    term.finish()
    if b"[first!]" not in term.output:
        fail("up arrow did not recall an earlier line: %r" % term.output)


TESTS = {name[5:]: fn for name, fn in globals().items() if name.startswith("test_")}


def main():
    global MIRVEL
    MIRVEL = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="mirvel_terminal_") as folder:
        TESTS[name](folder)
    print("ok")


if __name__ == "__main__":
    main()
