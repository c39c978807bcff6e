"""A storm of random real input against the real program, as a hurried user gives it.

Run by storm_test.sh inside its own X server and session bus, and by windows/storm_test.sh
against lumivane.exe under wine (--launcher wine). Starts the program with fresh, empty home and
XDG folders and, for a fixed time, feeds it random clicks, right and double clicks, pointer
moves, keys, typing, access keys (alone and in quick bursts, whose delayed clicks land while a
dialog opens), menu commands and pastes, emoji and CJK among what it types and pastes; open
dialogs and message boxes are answered with Return, Escape, Tab or Space. Every event goes to a
log, so that a failure shows what led to it. Exit ends the program as the user's choice: it is
started again and the storm goes on.

The run fails on any fault report (a sanitizer's, or wine's of an unhandled exception, after
which wine's debugger ends the program with status 0), on an end other than Exit, on a program
that stays busy for minutes, and when the final Exit does not end the program with status 0. The
events follow from the seed; their timing is the machine's, so a replay meets the same events,
not always the same races.
"""

import argparse
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Qt's colour dialog, Windows', and the message boxes.
DIALOG_TITLES = ("Select Color", "Color", "Follow The Arrows", "About Lumivane")

# Places in the window's client area, in pixels: Exit ends the run, and Generate is pressed only
# where the storm can keep the text short enough for its time.
EXIT_BUTTON = (480, 360, 105, 25)
GENERATE_BUTTON = (480, 264, 105, 25)
BANNER_POINT = (250, 30)

EDITING_KEYS = (
    "Tab", "shift+Tab", "Return", "KP_Enter", "Escape", "space", "Left", "Right", "Up", "Down",
    "BackSpace", "Delete", "Home", "End", "F1", "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+x", "ctrl+z",
    "ctrl+shift+z",
)
# Every access key but those of Exit and Generate, which have events of their own.
ACCESS_KEYS = ("s", "e", "a", "m", "c", "p", "t", "f", "d", "h")
DIALOG_ANSWERS = ("Return", "Escape", "Tab", "space")
# Emoji and CJK among them, which take fonts of their own (a colour emoji font once ended the
# Windows build).
TYPED = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 <>&#;é東京中文🌈"
PASTED_PIECES = ("a", "b", " ", "<", ">", "&", "#", "é", "\u00a0", "\r\n", "\n", "\r", "\t",
                 "\u2029", "\ufdd0", "🌈", "👩\u200d💻", "東京", "文字", "<FONT COLOR=#0000FF>x</FONT>")

FAULT_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer"
                          r"|wine: Unhandled|Unhandled exception:")


class StormFailure(Exception):
    pass


def run(*command, check=False):
    return subprocess.run(command, capture_output=True, text=True, timeout=30, check=check)


def xdotool(*args):
    return run("xdotool", *map(str, args))


class Program:
    """The program under the storm, started with fresh folders; its stderr goes to a file."""

    def __init__(self, command, folders, errors):
        self.command = command
        self.folders = folders
        self.errors = errors
        self.process = None
        self.window = None
        self.client = (0, 0)
        self.starts = 0

    def start(self):
        for name in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.folders, name), mode=0o700, exist_ok=True)
        env = dict(os.environ,
                   HOME=os.path.join(self.folders, "home"),
                   XDG_CONFIG_HOME=os.path.join(self.folders, "config"),
                   XDG_DATA_HOME=os.path.join(self.folders, "data"),
                   XDG_CACHE_HOME=os.path.join(self.folders, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(self.folders, "runtime"))
        with open(self.errors, "ab") as errors:
            self.process = subprocess.Popen(self.command, env=env, stdout=subprocess.DEVNULL,
                                            stderr=errors)
        self.starts += 1
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            # This start's window, not one of an earlier start that is still closing.
            found = xdotool("search", "--all", "--onlyvisible", "--pid", self.process.pid,
                            "--name", "^Lumivane$").stdout.split()
            if found:
                self.window = found[0]
                break
            self.check_alive()
            time.sleep(0.1)
        else:
            raise StormFailure("the window did not appear within 60 s")
        geometry = dict(line.split("=") for line in
                        xdotool("getwindowgeometry", "--shell", self.window).stdout.split())
        # The client area is the window's bottom 390 pixels, below the menu bar.
        self.client = (int(geometry["X"]), int(geometry["Y"]) + int(geometry["HEIGHT"]) - 390)
        self.size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        self.origin = (int(geometry["X"]), int(geometry["Y"]))

    def check_alive(self):
        """None while the program runs; its status once it has ended."""
        status = self.process.poll()
        if status is not None and status != 0:
            raise StormFailure(f"the program {self.how_it_ended()}")
        return status

    def how_it_ended(self):
        status = self.process.poll() if self.process else None
        if status is None:
            return f"(pid {self.process.pid}) was still running" if self.process else "never ran"
        if status < 0:
            return f"was killed by signal {signal.Signals(-status).name}"
        return f"ended with status {status}"

    def cpu_ticks(self):
        try:
            with open(f"/proc/{self.process.pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        except (FileNotFoundError, ProcessLookupError):
            return None

    def wait_calm(self, limit):
        """Waits until the program has used no processor time for 0.2 s; false after `limit` s."""
        deadline = time.monotonic() + limit
        after = self.cpu_ticks()
        while time.monotonic() < deadline:
            time.sleep(0.2)
            before, after = after, self.cpu_ticks()
            if after is None or before == after:
                return True
        return False


class Storm:
    def __init__(self, program, seed, log, most_text, typer):
        self.program = program
        self.typer = typer
        self.random = random.Random(seed)
        self.log = log
        self.most_text = most_text
        self.count = 0
        self.started = time.monotonic()
        self.kinds = {}
        self.dialog_steps = 0
        self.sure_clears = 0
        # Upper bounds of the text's and the clipboard's length in units: a command that a dialog
        # dropped may or may not have run, so neither ever shrinks on a guess.
        self.text = len("Enter Text Here")
        self.clipboard = 0

    def note(self, what):
        self.count += 1
        self.log.write(f"{time.monotonic() - self.started:9.3f} {self.count:6d} {what}\n")
        self.log.flush()

    # What is on the screen.
    def dialogs(self):
        titles = "|".join(DIALOG_TITLES)
        return xdotool("search", "--onlyvisible", "--name", f"^({titles})$").stdout.split()

    def focused_on_program(self):
        pid = xdotool("getwindowfocus", "getwindowpid").stdout.strip()
        return pid == str(self.program.process.pid)

    # Places.
    def client_point(self, rect=None):
        left, top, width, height = rect or (0, 0, 593, 390)
        return (self.program.client[0] + left + self.random.randrange(width),
                self.program.client[1] + top + self.random.randrange(height))

    def inside(self, point, rect):
        x = point[0] - self.program.client[0]
        y = point[1] - self.program.client[1]
        return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]

    def window_point(self):
        """Anywhere in the window, the menu bar included, but on Exit and Generate."""
        while True:
            x = self.program.origin[0] + self.random.randrange(self.program.size[0])
            y = self.program.origin[1] + self.random.randrange(self.program.size[1])
            if not self.inside((x, y), EXIT_BUTTON) and not self.inside((x, y), GENERATE_BUTTON):
                return x, y

    def dialog_point(self, dialog):
        geometry = dict(line.split("=") for line in
                        xdotool("getwindowgeometry", "--shell", dialog).stdout.split())
        return (int(geometry["X"]) + self.random.randrange(max(1, int(geometry["WIDTH"]))),
                int(geometry["Y"]) + self.random.randrange(max(1, int(geometry["HEIGHT"]))))

    # The user's events.
    def click(self):
        dialogs = self.dialogs()
        if dialogs and self.random.random() < 0.5:
            x, y = self.dialog_point(self.random.choice(dialogs))
        else:
            x, y = self.window_point()
        how = self.random.choices(("left", "right", "double"), (8, 1, 1))[0]
        button, repeat = {"left": (1, 1), "right": (3, 1), "double": (1, 2)}[how]
        self.note(f"{how} click at {x},{y}")
        xdotool("mousemove", x, y, "click", "--repeat", repeat, "--delay", 80, button)

    def move(self):
        x, y = self.window_point()
        self.note(f"pointer to {x},{y}")
        xdotool("mousemove", x, y)

    def key(self):
        key = self.random.choice(EDITING_KEYS)
        if key == "ctrl+v" and not self.room_for(self.clipboard):
            self.sure_clear()
        self.note(f"key {key}")
        xdotool("key", key)
        if key in ("ctrl+c", "ctrl+x"):
            self.clipboard = max(self.clipboard, self.text)
        elif key == "ctrl+v":
            self.text += self.clipboard
        elif key == "Return":
            self.text += 2

    def type_text(self):
        text = "".join(self.random.choice(TYPED) for _ in range(self.random.randint(1, 12)))
        self.note(f"type {text!r}")
        if self.typer:
            run(*self.typer, text)
        else:
            xdotool("type", "--delay", 15, text)
        self.text += len(text.encode("utf-16-le")) // 2

    def access_key(self):
        letter = self.random.choice(ACCESS_KEYS)
        self.press_access_keys([letter])

    def access_key_burst(self):
        """Two or three access keys in quick succession: a button's access key clicks it 100 ms
        later, so the later keys' clicks land while an earlier one's dialog opens."""
        letters = [self.random.choice(ACCESS_KEYS + ("g",))
                   for _ in range(self.random.randint(2, 3))]
        self.press_access_keys(letters, delay=self.random.randint(5, 60))

    def press_access_keys(self, letters, delay=12):
        if "g" in letters and not self.room_for(self.text * 30):
            self.sure_clear()
        if "p" in letters and not self.room_for(self.clipboard):
            self.sure_clear()
        keys = [f"alt+{letter}" for letter in letters]
        self.note(f"keys {' '.join(keys)} {delay} ms apart")
        xdotool("key", "--delay", delay, *keys)
        for letter in letters:
            self.follow_command(letter)

    def follow_command(self, letter):
        if letter == "g":
            self.text *= 30
        elif letter == "p":
            self.text = max(self.text, self.clipboard)
        elif letter == "c":
            self.clipboard = max(self.clipboard, self.text)

    def generate(self):
        if not self.room_for(self.text * 30):
            self.sure_clear()
        if self.random.random() < 0.5:
            x, y = self.client_point(GENERATE_BUTTON)
            self.note(f"click Generate at {x},{y}")
            xdotool("mousemove", x, y, "click", 1)
        else:
            self.note("key alt+g")
            xdotool("key", "alt+g")
        self.text *= 30

    def menu(self):
        menu, items = self.random.choice((("f", 1), ("d", 2), ("h", 2)))
        downs = self.random.randrange(items + 1)
        keys = [f"alt+{menu}"] + ["Down"] * downs + ["Return"]
        if menu == "d" and downs == 1 and not self.room_for(self.clipboard):
            self.sure_clear()
        self.note(f"menu {' '.join(keys)}")
        xdotool("key", "--delay", 30, *keys)
        if menu == "d":
            self.follow_command("c" if downs == 0 else "p")

    def paste(self):
        pieces = self.random.randint(0, 12)
        text = "".join(self.random.choice(PASTED_PIECES) for _ in range(pieces))
        self.note(f"clipboard {text!r}")
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30,
                       check=True)
        self.clipboard = len(text.encode("utf-16-le")) // 2
        how = self.random.choice(("alt+p", "ctrl+v", "button"))
        if how == "button":
            x, y = self.client_point((536, 296, 49, 25))
            self.note(f"click Paste at {x},{y}")
            xdotool("mousemove", x, y, "click", 1)
            self.follow_command("p")
        elif how == "alt+p":
            self.press_access_keys(["p"])
        else:
            self.note("key ctrl+v")
            xdotool("key", "ctrl+v")
            self.text += self.clipboard

    def exit(self):
        """Exit's access key, whichever the caption says: the program ends, as the user chose."""
        letter = self.random.choice(("x", "n"))
        self.note(f"key alt+{letter}")
        xdotool("key", f"alt+{letter}")

    def answer_dialog(self, dialog):
        answer = self.random.choice(DIALOG_ANSWERS)
        self.note(f"answer dialog {dialog} with {answer}")
        xdotool("windowfocus", "--sync", dialog)
        xdotool("key", answer)

    # Keeping the storm within its time.
    def room_for(self, units):
        return units <= self.most_text

    def sure_clear(self):
        """Clears the text for certain: no dialog open, the program idle, then Clear Text, and
        again if a delayed click opened a dialog over it meanwhile."""
        self.sure_clears += 1
        for _ in range(5):
            self.close_dialogs("to clear the text")
            self.calm()
            xdotool("key", "Escape")  # a menu that is open
            x, y = self.client_point((480, 328, 105, 25))
            self.note(f"click Clear Text at {x},{y}, to keep the text short")
            xdotool("mousemove", x, y, "click", 1)
            self.calm()
            if not self.dialogs():
                self.text = 0
                return

    def calm(self):
        if not self.program.wait_calm(120):
            raise StormFailure("the program stayed busy for 2 minutes")

    EVENTS = (
        ("click", 24, click),
        ("pointer move", 8, move),
        ("key", 26, key),
        ("typing", 10, type_text),
        ("access key", 10, access_key),
        ("access key burst", 5, access_key_burst),
        ("Generate", 3, generate),
        ("menu", 6, menu),
        ("paste", 7, paste),
        ("Exit", 1, exit),
    )

    def step(self):
        status = self.program.check_alive()
        if status == 0:
            self.note(f"the program ended by Exit; start {self.program.starts + 1}")
            self.program.start()
            self.text, self.dialog_steps = len("Enter Text Here"), 0
        dialogs = self.dialogs()
        self.dialog_steps = self.dialog_steps + 1 if dialogs else 0
        if dialogs and (self.dialog_steps > 8 or self.random.random() < 0.25):
            self.answer_dialog(self.random.choice(dialogs))
            self.kinds["dialog answer"] = self.kinds.get("dialog answer", 0) + 1
        elif not dialogs and not self.focused_on_program() and self.random.random() < 0.7:
            # Without a window manager nothing gives the window the focus back: the user clicks it.
            x, y = self.client_point((BANNER_POINT[0], BANNER_POINT[1], 1, 1))
            self.note(f"click the banner at {x},{y}, for the focus")
            xdotool("mousemove", x, y, "click", 1)
        name, _, event = self.random.choices(self.EVENTS, [w for _, w, _ in self.EVENTS])[0]
        self.kinds[name] = self.kinds.get(name, 0) + 1
        event(self)
        time.sleep(self.random.choice((0, 0, 0.01, 0.03, 0.06, 0.15)))
        if self.count % 25 == 0:
            self.calm()

    def finish(self):
        """Closes what is open and presses Exit: the program must end with status 0. A delayed
        click may open a dialog over Exit, so it tries a few times."""
        for _ in range(5):
            if self.program.check_alive() == 0:
                return
            self.close_dialogs("to finish")
            self.calm()
            xdotool("key", "Escape")  # a menu that is open
            x, y = self.client_point(EXIT_BUTTON)
            self.note(f"click Exit at {x},{y}, to finish")
            xdotool("mousemove", x, y, "click", 1)
            try:
                status = self.program.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                continue
            if status != 0:
                raise StormFailure(f"the program ended with status {status} after Exit")
            return
        raise StormFailure("Exit did not end the program")

    def close_dialogs(self, why):
        for _ in range(50):
            self.program.check_alive()
            dialogs = self.dialogs()
            if not dialogs:
                return
            self.note(f"answer dialog {dialogs[0]} with Escape, {why}")
            xdotool("windowfocus", "--sync", dialogs[0])
            xdotool("key", "Escape")
            self.program.wait_calm(60)


def fault_report(errors):
    with open(errors, errors="replace") as report:
        text = report.read()
    return text if FAULT_REPORT.search(text) else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("seconds", type=float)
    parser.add_argument("--launcher", default=None,
                        help="what runs the program, such as wine (default: the program itself)")
    parser.add_argument("--typer", default="",
                        help="what types a text into the program, given the text"
                             " (default: xdotool type)")
    parser.add_argument("--replay", default="scripts/storm.sh",
                        help="the command that replays a storm, given its seconds and seed")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--log", default=None, help="the event log (default: in TMPDIR)")
    parser.add_argument("--most-text", type=int, default=6_000_000,
                        help="the longest text in units the storm lets Generate and Paste make")
    arguments = parser.parse_args()
    seed = arguments.seed if arguments.seed is not None else random.SystemRandom().randrange(2**32)
    tmp = os.environ.get("TMPDIR", "/tmp")
    log_path = arguments.log or os.path.join(tmp, f"lumivane-storm-{seed}.log")
    errors = os.path.join(tmp, f"lumivane-storm-{seed}.stderr")
    open(errors, "w").close()
    print(f"storm: seed {seed}, {arguments.seconds:g} s; events in {log_path}", flush=True)

    folders = tempfile.mkdtemp(prefix="lumivane-storm-")
    launcher = [arguments.launcher] if arguments.launcher else []
    program = Program(launcher + [os.path.abspath(arguments.program)], folders, errors)
    failure = None
    with open(log_path, "w") as log:
        storm = Storm(program, seed, log, arguments.most_text, shlex.split(arguments.typer))
        try:
            program.start()
            while time.monotonic() - storm.started < arguments.seconds:
                storm.step()
                if fault_report(errors):
                    raise StormFailure("a fault was reported")
            storm.finish()
        except StormFailure as problem:
            failure = str(problem)
        except subprocess.TimeoutExpired as problem:
            failure = f"a tool did not answer: {problem}"
        finally:
            ended = program.how_it_ended()
            if program.process and program.process.poll() is None:
                program.process.kill()
                program.process.wait()
            shutil.rmtree(folders, ignore_errors=True)

    report = fault_report(errors)
    if report and not failure:
        failure = "a fault was reported"
    kinds = ", ".join(f"{count} {name}" for name, count in sorted(storm.kinds.items()))
    print(f"storm: {storm.count} events over {program.starts} starts in "
          f"{time.monotonic() - storm.started:.0f} s ({kinds}); "
          f"{storm.sure_clears} clears to keep the text short", flush=True)
    with open(errors, errors="replace") as said:
        text = said.read()
    os.remove(errors)
    if not failure:
        print("storm: no fault found")
        if text:
            print(f"storm: the program said on standard error, over {program.starts} starts:")
            print(text[-20000:])
        return 0
    print(f"storm: FAILED: {failure}", file=sys.stderr)
    print(f"storm: the last events (all of them in {log_path}):", file=sys.stderr)
    with open(log_path) as log:
        for line in log.readlines()[-40:]:
            print("   " + line, end="", file=sys.stderr)
    print(f"storm: at the end, the program {ended}", file=sys.stderr)
    print(f"storm: what the program said on standard error, over {program.starts} starts"
          f"{' (its last 20,000 characters)' if len(text) > 20000 else ''}:", file=sys.stderr)
    print(text[-20000:] or "(nothing)", file=sys.stderr)
    print(f"storm: replay the events with: {arguments.replay} {arguments.seconds:g} {seed}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
