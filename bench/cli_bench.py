"""lumivane-fade's processor time beside cat copying its output, every method and format.

    cli_bench.py LUMIVANE_FADE [--against OTHER_FADE] [--runs N] [--quick]

Writes English prose, prose full of accents, CJK and emoji, and lines of twelve short words of
each of those kinds, of a million and of ten million characters, each from a fixed seed. For
each text, size, method (-m original, new, random) and format (-f font, span, bbcode, ansi) it
runs, pair after pair, after a warm-up:
- lumivane-fade on the text file, its standard output a pipe that this script reads and throws
  away;
- cat copying a file that holds exactly that command's output into the same kind of pipe: the
  least that writing so much costs.
What is measured is each process's own processor time, user and system, from wait4 on the
process itself; the ratio of a case is the median of the ratios pair by pair, so that the
machine's drift counts for both sides alike, and every other pair runs in the opposite order.
The goal is at most twice cat for each case.

Peak memory is each process's own maximum resident size as GNU time reads it, in a run of its
own; it is held to 3.5 bytes per input byte + 10 MB. toilet's HTML export (toilet -f term --gay
-E html) runs beside the default format, and lolcat (lolcat -t -f), which takes seconds, once
per text beside ansi, each on a million characters. Ten million characters of English against
one million show that the time grows linearly.

Random Colors in ANSI and in BBCode also runs beside its floor, bench/fade_floor of the first
build's tree (or --floor FADE_FLOOR): a bare loop that writes the same bytes, checked, with no
more work than they need, in the same rounds. A table shows floor / cat and fade / floor; a
case over 2 meets its goal when it stays within 1.2 times its floor.

--against runs a second lumivane-fade in the same pairs, in turn with the first, each beside
cat copying its own output, and prints its tables and the ratio of the two: a before and after
under the same conditions. --quick takes only the million characters and leaves lolcat out.
The goals are printed beside the figures; they are goals, not tests.
"""

import argparse
import filecmp
import os
import random
import shutil
import signal
import statistics
import sys
import tempfile
import time

METHODS = (("original", "Original Fade"), ("new", "New Fade"), ("random", "Random Colors"))
FORMATS = ("font", "span", "bbcode", "ansi")
TEXTS = ("English", "mixed", "short")
# What each text is, for the tables' titles.
TEXT_TITLES = {"English": "English prose", "mixed": "mixed prose",
               "short": "short words, twelve a line"}
SIZES = ((1_000_000, "1M"), (10_000_000, "10M"))
# The cases that bench/fade_floor writes: the least their output takes, a bare loop.
FLOOR_CASES = (("random", "ansi"), ("random", "bbcode"))
GNU_TIME = "/usr/bin/time"
CAT = shutil.which("cat")

ENGLISH = (
    "the of and to a in that is was he for it with as his on be at by I had this not are but "
    "from or have an they which one you were her all she there would their we him been has when "
    "who will more no if out so said what up its about into than them can only other new some "
    "could time these two may then do first any my now such like our over man me even most "
    "made after also did many before must through back years where much your way well down "
    "should because each just those people how too little state good very make world still own "
    "see men work long get here between both life being under never day same another know"
).split()

# Words with accents, CJK phrases and emoji, mixed with the English ones.
MIXED = ENGLISH + (
    "café naïve résumé déjà façade señor año niño über Straße größer Zürich crème brûlée "
    "smörgåsbord Ærø Łódź Ελληνικά русский язык "
    "東京 北京 上海 漢字 日本語 中文 世界 朋友 学生 时间 こんにちは ありがとう さようなら "
    "カタカナ 한국어 안녕하세요 "
    "😀 😂 🌈 🎉 👍 🚀 🌍 ❤️ ✨ 🍕 👩‍💻 🇫🇷"
).split() * 2


# Short words of every kind at once: English of three to five letters, accented Latin, CJK and
# emoji. Every character is coloured, the spaces too: short words make more of them, and more
# characters of several bytes, and the lines a line break every twelve words.
SHORT = (
    "the and for are but not you all any can had her was one our out day get has him his how "
    "man new now old see two way who boy did its let put say she too use time that with have "
    "from they know want been good much some very when come here just like long make many more "
    "only over such take than them well were what year back call each find give hand high keep "
    "last left life live look made most move must name need next open part play read same seem "
    "show side tell turn upon week went work"
).split() + (
    "café año niño señor über été déjà mère père fête crème naïf rôle âge île côte tôt près "
    "très maïs Łódź Ærø smør år før grün schön müde böse Köln süß Fuß"
).split() * 2 + (
    "東京 北京 上海 漢字 日本語 中文 世界 朋友 学生 时间 水 山 人 大学 猫 犬 한국어 안녕 사랑 "
    "ねこ いぬ カタカナ"
).split() * 2 + (
    "😀 😂 🌈 🎉 👍 🚀 🌍 ❤️ ✨ 🍕 🐱 🔥 👩‍💻 🇫🇷 😀😀 🎉✨"
).split() * 3


def prose(characters, words, seed):
    """Sentences of the given words, a paragraph break now and then, `characters` long."""
    rng = random.Random(seed)
    parts, length = [], 0
    while length < characters:
        sentence = " ".join(rng.choice(words) for _ in range(rng.randint(5, 18)))
        sentence = sentence[0].upper() + sentence[1:] + rng.choice((". ", ". ", "? ", ", "))
        if rng.random() < 0.08:
            sentence += "\n\n"
        parts.append(sentence)
        length += len(sentence)
    return "".join(parts)[:characters]


def lines(characters, words, seed):
    """Lines of twelve of the given words, `characters` long."""
    rng = random.Random(seed)
    parts, length = [], 0
    while length < characters:
        line = " ".join(rng.choice(words) for _ in range(12)) + "\n"
        parts.append(line)
        length += len(line)
    return "".join(parts)[:characters]


# One buffer for every read of the pipes, so that the drain allocates nothing as it goes.
DRAIN = bytearray(1 << 20)


def run(command, stdin_path=os.devnull, keep=None, peak=False):
    """Runs `command` with its standard output a pipe that is read to the end and thrown away
    (or written to `keep`), and returns its processor seconds and, with `peak`, its peak
    resident kilobytes.

    posix_spawn starts it as vfork does, so the child costs nothing before its exec, and wait4
    on it gives the processor time of the program alone. Its ru_maxrss is no use, though: exec
    records the resident size of the memory it leaves, which after a vfork is this script's.
    With `peak`, GNU time starts the command instead and reads the peak of the program it
    forked from its own small memory; the processor time is then GNU time's and not used.

    The drain takes whatever the pipe holds as soon as it is there. A slower reader leaves the
    writer waiting on a full pipe, and each wait costs the writer processor time, cat most as
    it waits most: with 4 KiB reads cat takes twice as long or more, and the ratios shrink."""
    peak_path = None
    if peak:
        handle, peak_path = tempfile.mkstemp(prefix="lumivane-cli-bench-peak-")
        os.close(handle)
        command = [GNU_TIME, "-f", "%M", "-o", peak_path, *command]
    read_end, write_end = os.pipe()
    actions = [(os.POSIX_SPAWN_OPEN, 0, stdin_path, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_DUP2, write_end, 1)]
    try:
        # Python ignores SIGPIPE; the program gets it back, as from a shell.
        pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions,
                             setsigdef=(signal.SIGPIPE,))
    finally:
        os.close(write_end)  # else the drain never sees the end
    with memoryview(DRAIN) as view:
        while got := os.readv(read_end, [DRAIN]):
            if keep is not None:
                keep.write(view[:got])
    os.close(read_end)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"cli_bench: {' '.join(command)} failed with status {status}")
    peak_kb = None
    if peak_path is not None:
        with open(peak_path) as peak_file:
            peak_kb = int(peak_file.read().split()[-1])
        os.remove(peak_path)
    # The kernel counts the sum exactly; only its split into user and system is estimated.
    return usage.ru_utime + usage.ru_stime, peak_kb


def paired(commands, runs, stdin_paths=None):
    """Processor seconds of each command, `runs` times each, run in turn; every other round
    runs them backwards, so that neither side always follows the other."""
    stdin_paths = stdin_paths or [os.devnull] * len(commands)
    cpu = [[] for _ in commands]
    for round_ in range(runs):
        order = range(len(commands))
        for k in (order if round_ % 2 == 0 else reversed(order)):
            cpu[k].append(run(commands[k], stdin_paths[k])[0])
    return cpu


def median_ratio(a, b):
    return statistics.median(x / y for x, y in zip(a, b))


def floor_ratio(case):
    """The first build's processor time over its floor's, pair by pair."""
    return median_ratio(case.fade[0], case.floor)


def ms(seconds):
    return statistics.median(seconds) * 1000


class Case:
    """One text, size, method and format: for each build its output's size, peak memory, and
    the processor times of the fade and of cat copying its output, pair by pair; and where the
    floor writes this case, its processor times in the same rounds."""

    def __init__(self, size, text, method, form):
        self.size, self.text, self.method, self.form = size, text, method, form
        self.output_bytes, self.peak_kb, self.fade, self.cat = [], [], [], []
        self.same_output = True
        self.floor, self.floor_same = None, True

    def ratio(self, build):
        return median_ratio(self.fade[build], self.cat[build])


def measure(case, builds, text_path, folder, runs, floor=None):
    commands = [[build, "-m", case.method, "-f", case.form, text_path] for build in builds]
    floor_command = None
    if floor is not None and (case.method, case.form) in FLOOR_CASES:
        floor_command = [floor, "-f", case.form, text_path]
    outputs = []
    for k, command in enumerate(commands):
        output = os.path.join(folder, f"output-{k}")
        with open(output, "wb") as keep:
            run(command, keep=keep)
            keep.flush()
            os.fsync(keep.fileno())  # no write-back of it while cat reads it
        outputs.append(output)
        case.output_bytes.append(os.path.getsize(output))
    if len(outputs) == 2:
        case.same_output = filecmp.cmp(outputs[0], outputs[1], shallow=False)
    if floor_command is not None:
        # The floor must write what the first build writes, or it is no floor of it.
        floor_output = os.path.join(folder, "output-floor")
        with open(floor_output, "wb") as keep:
            run(floor_command, keep=keep)
        case.floor_same = filecmp.cmp(outputs[0], floor_output, shallow=False)
        os.remove(floor_output)
        run(floor_command)
    # The peak memory's own runs warm the page cache and the programs up as well.
    for command in commands:
        case.peak_kb.append(run(command, peak=True)[1])
    cats = [[CAT, output] for output in outputs]
    for command in cats:
        run(command)
    sides = [command for pair in zip(commands, cats) for command in pair]
    if floor_command is not None:
        sides.append(floor_command)
    cpu = paired(sides, runs)
    if floor_command is not None:
        case.floor = cpu.pop()
    case.fade, case.cat = cpu[0::2], cpu[1::2]
    for output in outputs:
        os.remove(output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("fade", help="the lumivane-fade to measure")
    parser.add_argument("--against", metavar="OTHER_FADE",
                        help="a second lumivane-fade, measured in turn with the first")
    parser.add_argument("--runs", type=int, default=7, help="pairs per case (default 7)")
    parser.add_argument("--quick", action="store_true",
                        help="only the million characters, and no lolcat")
    parser.add_argument("--floor", metavar="FADE_FLOOR",
                        help="the bare loop to measure Random Colors' ANSI and BBCode against "
                             "(default: bench/fade_floor of the first build's build tree, if "
                             "there is one)")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")
    builds = [os.path.abspath(arguments.fade)]
    if arguments.against:
        builds.append(os.path.abspath(arguments.against))
    for build in builds:
        if not os.access(build, os.X_OK):
            sys.exit(f"cli_bench: {build} is not a program")
    floor = arguments.floor or os.path.join(os.path.dirname(builds[0]), "..", "bench",
                                            "fade_floor")
    floor = os.path.abspath(floor) if os.access(floor, os.X_OK) else None
    if arguments.floor and floor is None:
        sys.exit(f"cli_bench: {arguments.floor} is not a program")
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("cli_bench: GNU time is needed for the peak memory (Debian's package time)")
    toilet = shutil.which("toilet")
    lolcat = shutil.which("lolcat") or shutil.which("lolcat", path="/usr/games")
    sizes = SIZES[:1] if arguments.quick else SIZES
    runs = arguments.runs
    began = time.monotonic()
    load_before = os.getloadavg()

    def progress(message):
        print(f"[{time.monotonic() - began:5.0f} s] {message}", file=sys.stderr, flush=True)

    folder = tempfile.mkdtemp(prefix="lumivane-cli-bench-")
    try:
        texts = {}
        for characters, size in sizes:
            for text, write in (("English", lambda seed: prose(characters, ENGLISH, seed)),
                                ("mixed", lambda seed: prose(characters, MIXED, seed)),
                                ("short", lambda seed: lines(characters, SHORT, seed))):
                # The seeds of the first benchmark's three texts, and the same rule for the
                # others, so that figures stay comparable from one version to the next.
                name = text if size == "1M" else f"{text} {size}"
                path = os.path.join(folder, f"{text}-{size}.txt")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(write(characters + len(name)))
                    out.flush()
                    os.fsync(out.fileno())
                texts[size, text] = path
        progress("texts written")

        cases = {}
        for _, size in sizes:
            for text in TEXTS:
                for method, _ in METHODS:
                    for form in FORMATS:
                        case = Case(size, text, method, form)
                        measure(case, builds, texts[size, text], folder, runs, floor)
                        cases[size, text, method, form] = case
                progress(f"{size} {text} measured")

        others = []  # (what, its processor seconds, ratio to lumivane-fade, goal or None)
        if toilet is not None:
            for text in TEXTS:
                fade = [builds[0], "-m", "original", "-f", "font", texts["1M", text]]
                toilet_command = [toilet, "-f", "term", "--gay", "-E", "html"]
                run(toilet_command, texts["1M", text])
                cpu = paired([toilet_command, fade], runs, [texts["1M", text], os.devnull])
                others.append((f"toilet -E html, {text}, beside font", cpu[0],
                               median_ratio(cpu[0], cpu[1]), 10))
            progress("toilet measured")
        if lolcat is not None and not arguments.quick:
            for text in TEXTS:
                seconds = run([lolcat, "-t", "-f"], texts["1M", text])[0]
                ansi = statistics.median(cases["1M", text, "original", "ansi"].fade[0])
                others.append((f"lolcat -t -f, {text}, beside ansi (one run)", [seconds],
                               seconds / ansi, None))
            progress("lolcat measured")
        load_after = os.getloadavg()

        missed = {build: 0 for build in range(len(builds))}

        def goal(measured, limit, build=0, at_most=True):
            met = measured <= limit if at_most else measured >= limit
            if not met:
                missed[build] += 1
            return "met" if met else "MISSED"

        print(f"lumivane-fade beside cat copying its output, both into a pipe that is read and "
              f"thrown away: processor time (user + system), {runs} pairs in turn, medians; "
              f"load average {load_before[0]:.2f} before, {load_after[0]:.2f} after, "
              f"on {os.cpu_count()} processors")
        for k, build in enumerate(builds):
            print(f"{'AB'[k] if len(builds) > 1 else ' '} {build}")
        print()
        for _, size in sizes:
            for text in TEXTS:
                tables = [(f"{size} characters of {TEXT_TITLES[text]}: fade / cat",
                           lambda case: case.ratio(0))]
                if len(builds) > 1:
                    tables = [(f"{size} characters of {TEXT_TITLES[text]}, {'AB'[k]}: fade / cat",
                               lambda case, k=k: case.ratio(k)) for k in range(len(builds))]
                    tables.append((f"{size} characters of {TEXT_TITLES[text]}: B / A, "
                                   "processor time",
                                   lambda case: median_ratio(case.fade[1], case.fade[0])))
                for title, cell in tables:
                    print(title)
                    print(f"{'method':14} " + " ".join(f"{form:>7}" for form in FORMATS))
                    for method, label in METHODS:
                        print(f"{label:14} " + " ".join(
                            f"{cell(cases[size, text, method, form]):7.2f}"
                            for form in FORMATS))
                    print()

        def letter(k):
            return f"{'AB'[k]} " if len(builds) > 1 else ""

        print(f"{' ' * len(letter(0))}{'size':4} {'text':7} {'method':8} {'format':6} "
              f"{'output MB':>9} {'fade ms':>8} {'cat ms':>8} {'fade/cat':>8}  goal <= 2")
        for case in cases.values():
            for k in range(len(builds)):
                note = ""
                if k == 1 and not case.same_output and case.method != "random":
                    note = "  (output differs from A's)"
                r = case.ratio(k)
                if r > 2 and k == 0 and case.floor is not None and case.floor_same:
                    verdict = f"over 2, within 1.2 of its floor: {goal(floor_ratio(case), 1.2)}"
                else:
                    verdict = goal(r, 2, k)
                print(f"{letter(k)}{case.size:4} {case.text:7} "
                      f"{case.method:8} {case.form:6} {case.output_bytes[k] / 1e6:9.1f} "
                      f"{ms(case.fade[k]):8.1f} {ms(case.cat[k]):8.1f} {r:8.2f}  "
                      f"{verdict}{note}")
        print()

        floored = [case for case in cases.values() if case.floor is not None]
        if floored:
            print(f"Random Colors beside its floor, {floor}: the least its output takes, in the "
                  f"same rounds")
            print(f"{'size':4} {'text':7} {'format':6} {'floor ms':>8} {'floor/cat':>9} "
                  f"{'fade/floor':>10} {'fade/cat':>8}")
            for case in floored:
                same = "" if case.floor_same else "  (the floor's output differs: no floor)"
                print(f"{case.size:4} {case.text:7} {case.form:6} {ms(case.floor):8.1f} "
                      f"{median_ratio(case.floor, case.cat[0]):9.2f} "
                      f"{floor_ratio(case):10.2f} {case.ratio(0):8.2f}{same}")
            print()

        for k, build in enumerate(builds):
            print("peak memory, MB" + (f", {'AB'[k]}" if len(builds) > 1 else "") +
                  "; budget: 3.5 bytes per input byte + 10 MB")
            print(f"{'':28} " + " ".join(f"{form:>7}" for form in FORMATS))
            for _, size in sizes:
                for text in TEXTS:
                    budget = (3.5 * os.path.getsize(texts[size, text]) + 10e6) / 1e6
                    verdicts = []
                    for method, _ in METHODS:
                        peaks = [cases[size, text, method, form].peak_kb[k] * 1024 / 1e6
                                 for form in FORMATS]
                        verdicts += [goal(peak, budget, k) for peak in peaks]
                        print(f"{'  ' + size + ' ' + text + ', ' + method:28} " +
                              " ".join(f"{peak:7.1f}" for peak in peaks))
                    print(f"{'':28} budget {budget:.1f}: " +
                          ("met" if "MISSED" not in verdicts else "MISSED"))
            print()

        if others:
            print(f"{'beside others, 1M characters':44} {'ms':>8} {'ratio':>7}  goal")
            for what, cpu, r, at_least in others:
                verdict = (f">= {at_least} × lumivane-fade: {goal(r, at_least, at_most=False)}"
                           if at_least else "× lumivane-fade (a figure)")
                print(f"{what:44} {ms(cpu):8.0f} {r:7.1f}  {verdict}")
            print()
        else:
            print("toilet and lolcat are not installed: left out (Debian's packages toilet, "
                  "lolcat)\n")

        if not arguments.quick:
            for k, build in enumerate(builds):
                r = (ms(cases["10M", "English", "original", "font"].fade[k]) /
                     ms(cases["1M", "English", "original", "font"].fade[k]))
                label = f", {'AB'[k]}" if len(builds) > 1 else ""
                print(f"10M / 1M characters of English, Original Fade, font{label}: {r:.1f} "
                      f"(linear is 10): {goal(r, 12, k)} (goal <= 12)")
        for k, count in missed.items():
            if count:
                print(f"{count} goals missed" + (f" by {'AB'[k]}" if len(builds) > 1 else ""))
        progress("done")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
