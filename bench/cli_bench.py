"""lumivane-fade as whole processes, side by side in one run.

    cli_bench.py LUMIVANE_FADE [--runs N]

Writes texts of ordinary prose, 1,000,000 and 10,000,000 characters, from a fixed seed, and
times in turn, run after run:
- lumivane-fade on the million characters, its markup written to a file;
- cat copying that markup to the same place: the least that writing so much costs;
- toilet's HTML export (toilet -f term --gay -E html) of the same million characters;
- lumivane-fade on the ten million.
Each figure is the median over the runs, and each ratio the median of the ratios run by run, so
that the machine's drift over the run counts for both sides alike. Peak memory is each process's
own maximum resident size, as GNU time reads it. The goals are printed beside the figures; they
are goals, not tests.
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

WORDS = (
    "the of and to a in that is was he for it with as his on be at by I had this not are but "
    "from or have an they which one you were her all she there would their we him been has when "
    "who will more no if out so said what up its about into than them can only other new some "
    "could time these two may then do first any my now such like our over man me even most "
    "made after also did many before must through back years where much your way well down "
    "should because each just those people how too little state good very make world still own "
    "see men work long get here between both life being under never day same another know"
).split()


def prose(characters, seed):
    """Sentences of common words, a paragraph break now and then."""
    rng = random.Random(seed)
    parts, length = [], 0
    while length < characters:
        sentence = " ".join(rng.choice(WORDS) for _ in range(rng.randint(5, 18)))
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
    if toilet is None:
        sys.exit("cli_bench: toilet is missing (Debian's package toilet)")

    folder = tempfile.mkdtemp(prefix="lumivane-cli-bench-")
    try:
        texts = {}
        for characters in (1_000_000, 10_000_000):
            path = os.path.join(folder, f"prose-{characters}.txt")
            with open(path, "w", encoding="utf-8") as text:
                text.write(prose(characters, seed=characters))
            texts[characters] = path
        markup = os.path.join(folder, "markup-1000000.html")
        run([fade, texts[1_000_000]], os.devnull, markup)
        out = os.path.join(folder, "out.html")

        cases = {
            "fade 1M": ([fade, texts[1_000_000]], os.devnull),
            "cat 1M markup": (["cat", markup], os.devnull),
            "toilet 1M": ([toilet, "-f", "term", "--gay", "-E", "html"], texts[1_000_000]),
            "fade 10M": ([fade, texts[10_000_000]], os.devnull),
        }
        seconds = {name: [] for name in cases}
        peaks = {name: [] for name in cases}
        for case in cases.values():  # a warm-up of the page cache and the programs
            run(case[0], case[1], out)
        for _ in range(arguments.runs):
            for name, (command, stdin) in cases.items():
                wall, peak = run(command, stdin, out)
                seconds[name].append(wall)
                peaks[name].append(peak)

        def median_ratio(a, b):
            return statistics.median(x / y for x, y in zip(seconds[a], seconds[b]))

        print(f"lumivane-fade, {arguments.runs} runs in turn; medians")
        print(f"{'case':16} {'wall ms':>9} {'peak MiB':>9}")
        for name in cases:
            print(f"{name:16} {statistics.median(seconds[name]) * 1000:9.1f} "
                  f"{max(peaks[name]) / 1024:9.1f}")
        markup_mb = os.path.getsize(markup) / 1e6
        print(f"(the markup of 1M characters is {markup_mb:.1f} MB)")
        print()
        goals = [
            ("fade 1M / cat of its markup", median_ratio("fade 1M", "cat 1M markup"), "<= 3"),
            ("toilet 1M / fade 1M", median_ratio("toilet 1M", "fade 1M"), ">= 8"),
            ("fade 10M / fade 1M", median_ratio("fade 10M", "fade 1M"), "<= 12"),
        ]
        for characters, name in ((1_000_000, "fade 1M"), (10_000_000, "fade 10M")):
            size = os.path.getsize(texts[characters])
            budget = (3.5 * size + 10e6) / 1e6
            goals.append((f"peak of {name}, MB (budget {budget:.1f})",
                          max(peaks[name]) * 1024 / 1e6, f"<= {budget:.1f}"))
        print(f"{'goal':40} {'measured':>9} {'goal':>7}  ")
        for name, measured, goal in goals:
            limit = float(goal.split()[1])
            met = measured <= limit if goal.startswith("<=") else measured >= limit
            print(f"{name:40} {measured:9.2f} {goal:>7}  {'met' if met else 'MISSED'}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
