"""lumivane-fade as whole processes, side by side in one run.

    cli_bench.py LUMIVANE_FADE [--runs N]

Writes two texts of a million characters from a fixed seed: English prose, and prose full of
accents, CJK and emoji. For each format and each text it times, run after run in turn:
- lumivane-fade writing the fade into a file;
- cat copying that same output to the same place: the least that writing so much costs;
and for each text toilet's HTML export (toilet -f term --gay -E html) beside the default format.
lolcat (lolcat -t -f), which takes seconds, runs once per text beside the ansi format, as a
figure. Ten million characters of English show that the time grows linearly and bound the peak
memory. Each figure is a median over the runs, and each ratio the median of the ratios run by
run, so that the machine's drift over the run counts for both sides alike. Peak memory is each
process's own maximum resident size, as GNU time reads it. The goals are printed beside the
figures; they are goals, not tests.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FORMATS = ("font", "span", "bbcode", "ansi")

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


def run(command, stdin_path, stdout_path):
    """Wall seconds and peak resident kilobytes of one run. GNU time starts the command, so that
    its peak is its own: a process forked from this one would start with this one's memory."""
    peak_path = stdout_path + ".peak"
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        began = time.perf_counter()
        status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", peak_path, *command],
                                 stdin=stdin, stdout=stdout)
        seconds = time.perf_counter() - began
    if status != 0:
        sys.exit(f"cli_bench: {' '.join(command)} failed with status {status}")
    with open(peak_path) as peak:
        return seconds, int(peak.read().split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("fade", help="the lumivane-fade to measure")
    parser.add_argument("--runs", type=int, default=7)
    arguments = parser.parse_args()
    fade = os.path.abspath(arguments.fade)
    toilet = shutil.which("toilet")
    lolcat = shutil.which("lolcat") or shutil.which("lolcat", path="/usr/games")
    if toilet is None or lolcat is None:
        sys.exit("cli_bench: toilet and lolcat are needed (Debian's packages toilet, lolcat)")

    folder = tempfile.mkdtemp(prefix="lumivane-cli-bench-")
    try:
        texts = {}
        for name, characters, words in (("English", 1_000_000, ENGLISH),
                                        ("mixed", 1_000_000, MIXED),
                                        ("English 10M", 10_000_000, ENGLISH)):
            path = os.path.join(folder, f"{name.replace(' ', '-')}.txt")
            with open(path, "w", encoding="utf-8") as text:
                text.write(prose(characters, words, seed=characters + len(name)))
            texts[name] = path
        out = os.path.join(folder, "out")

        cases = {}
        for text in ("English", "mixed"):
            for form in FORMATS:
                written = os.path.join(folder, f"{text}.{form}")
                run([fade, "-f", form, texts[text]], os.devnull, written)
                cases[f"{form} {text}"] = ([fade, "-f", form, texts[text]], os.devnull)
                cases[f"cat {form} {text}"] = (["cat", written], os.devnull)
            cases[f"toilet {text}"] = ([toilet, "-f", "term", "--gay", "-E", "html"], texts[text])
        for form in FORMATS:
            cases[f"{form} English 10M"] = ([fade, "-f", form, texts["English 10M"]], os.devnull)

        seconds = {name: [] for name in cases}
        peaks = {name: [] for name in cases}
        for case in cases.values():  # a warm-up of the page cache and the programs
            run(case[0], case[1], out)
        for _ in range(arguments.runs):
            for name, (command, stdin) in cases.items():
                wall, peak = run(command, stdin, out)
                seconds[name].append(wall)
                peaks[name].append(peak)
        lolcat_seconds = {}
        for text in ("English", "mixed"):
            lolcat_seconds[text], _ = run([lolcat, "-t", "-f"], texts[text], out)

        def ms(name):
            return statistics.median(seconds[name]) * 1000

        def ratio(a, b):
            return statistics.median(x / y for x, y in zip(seconds[a], seconds[b]))

        missed = []

        def goal(measured, limit, at_most=True):
            met = measured <= limit if at_most else measured >= limit
            if not met:
                missed.append(measured)
            return "met" if met else "MISSED"

        print(f"lumivane-fade on a million characters, {arguments.runs} runs in turn; medians")
        print(f"{'format':8} {'text':8} {'output MB':>9} {'fade ms':>8} {'cat ms':>7} "
              f"{'fade/cat':>8}  goal <= 2")
        for text in ("English", "mixed"):
            for form in FORMATS:
                size = os.path.getsize(os.path.join(folder, f"{text}.{form}")) / 1e6
                r = ratio(f"{form} {text}", f"cat {form} {text}")
                print(f"{form:8} {text:8} {size:9.1f} {ms(f'{form} {text}'):8.1f} "
                      f"{ms(f'cat {form} {text}'):7.1f} {r:8.2f}  {goal(r, 2)}")
        print()
        print(f"{'beside others':34} {'ms':>8} {'ratio':>7}  goal")
        for text in ("English", "mixed"):
            r = ratio(f"toilet {text}", f"font {text}")
            print(f"{'toilet -E html, ' + text:34} {ms(f'toilet {text}'):8.1f} {r:7.1f}  "
                  f">= 10 × font: {goal(r, 10, at_most=False)}")
        for text in ("English", "mixed"):
            r = lolcat_seconds[text] * 1000 / ms(f"ansi {text}")
            print(f"{'lolcat -t -f, ' + text + ' (one run)':34} "
                  f"{lolcat_seconds[text] * 1000:8.0f} {r:7.0f}  × ansi (a figure)")
        print()
        print(f"{'peak memory':20} " + " ".join(f"{form:>7}" for form in FORMATS) +
              "  budget: 3.5 bytes per input byte + 10 MB")
        for text, suffix in (("English", ""), ("mixed", ""), ("English 10M", "")):
            size = os.path.getsize(texts[text])
            budget = (3.5 * size + 10e6) / 1e6
            measured = [max(peaks[f"{form} {text}{suffix}"]) * 1024 / 1e6 for form in FORMATS]
            verdicts = [goal(peak, budget) for peak in measured]
            print(f"{text + ', MB':20} " + " ".join(f"{peak:7.1f}" for peak in measured) +
                  f"  {budget:.1f}: " + ("met" if "MISSED" not in verdicts else "MISSED"))
        print()
        r = ratio("font English 10M", "font English")
        print(f"10M / 1M characters of English, font: {r:.1f} (linear is 10): "
              f"{goal(r, 12)} (goal <= 12)")
        if missed:
            print(f"{len(missed)} goals missed")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
