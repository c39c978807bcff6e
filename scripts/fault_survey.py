#!/usr/bin/env python3
"""Puts faults into a scratch copy of the sources one at a time and sees whether a test fails.

Each line of the faults file (scripts/faults.txt beside this script) names a file, a text that
occurs exactly once in it, what to put there instead and why; the same faults can so be put into
the code again after it changes, and a fault whose text is gone is reported as such. The copies
are made from a commit (HEAD unless told), never from the checkout, one per parallel slot, each
with its own optimised build folder, so that each fault rebuilds only what it touches.

    scripts/fault_survey.py [--commit REV] [--slots N] [--unit-only] [--only N,...] [FAULTS]

Status: 0 when every fault was caught, 1 when one survived or its site is gone, 2 when the
faultless build or its tests fail.
"""

import argparse
import concurrent.futures
import dataclasses
import os
import queue
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
# The tests that need no desktop; the window's run on Qt's offscreen platform in seconds.
ALL_TESTS = ["-LE", "desktop|slow"]
UNIT_TESTS = ["-L", "unit"]
# A fault can make a loop endless: a test that runs this long counts as failed.
TEST_TIMEOUT_SECONDS = 120


@dataclasses.dataclass
class Fault:
    number: int
    line: int
    path: str
    text: str
    replacement: str
    reason: str


@dataclasses.dataclass
class Outcome:
    fault: Fault
    verdict: str  # "caught", "caught by the build", "survived", "site gone", "site not unique"
    detail: str = ""


def read_faults(path):
    """One fault per line, four fields between tabs; '#' begins a comment line."""
    faults = []
    for line_number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4 or not all(fields):
            sys.exit(f"{path}:{line_number}: want file, text, replacement and reason between tabs")
        faults.append(Fault(len(faults) + 1, line_number, *fields))
    return faults


def run(command, cwd, log):
    """Runs a command with its output in the slot's log; returns its status."""
    with open(log, "a", encoding="utf-8") as out:
        out.write(f"\n$ {' '.join(command)}\n")
        out.flush()
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                              check=False).returncode


def failed_tests(log, start):
    """The names that ctest listed as failed after offset start of the log."""
    with open(log, encoding="utf-8", errors="replace") as text:
        text.seek(start)
        lines = text.read().splitlines()
    names = []
    listing = False
    for line in lines:
        if line.startswith("The following tests FAILED:"):
            listing = True
        elif listing and " - " in line:
            names.append(line.split(" - ", 1)[1].split(" (", 1)[0].strip())
        elif listing:
            listing = False
    return names


class Slot:
    """A copy of the sources at one commit with its build folder, reused from run to run."""

    def __init__(self, root, number, commit, originals, jobs, tests):
        self.folder = root / f"slot-{number}"
        self.sources = self.folder / "src"
        self.build = self.folder / "build"
        self.log = self.folder / "log.txt"
        self.commit = commit
        self.originals = originals
        self.jobs = jobs
        self.tests = tests

    def prepare(self):
        """Makes the copy (again, when it holds another commit) and builds it without faults."""
        self.folder.mkdir(parents=True, exist_ok=True)
        self.log.write_text("", encoding="utf-8")
        stamp = self.folder / "commit"
        if not stamp.exists() or stamp.read_text(encoding="utf-8") != self.commit:
            shutil.rmtree(self.sources, ignore_errors=True)
            self.sources.mkdir()
            # -m: the files get today's times, so that the build folder sees them as changed.
            archive = subprocess.Popen(["git", "-C", str(REPO), "archive", self.commit],
                                       stdout=subprocess.PIPE)
            subprocess.run(["tar", "-x", "-m", "-C", str(self.sources)], stdin=archive.stdout,
                           check=True)
            if archive.wait() != 0:
                sys.exit(f"git archive {self.commit} failed")
            stamp.write_text(self.commit, encoding="utf-8")
        # A run that was stopped may have left a fault in.
        for path, text in self.originals.items():
            self.restore(path, text)
        if not (self.build / "build.ninja").exists():
            # The benchmarks are no test; everything else is the test command's optimised build.
            if run(["cmake", "--preset", "release", "-B", str(self.build),
                    "-DLUMIVANE_BUILD_BENCH=OFF"], self.sources, self.log) != 0:
                return False
        return self.compile()

    def restore(self, path, text):
        target = self.sources / path
        if not target.exists():
            return  # a file that the commit does not have: its faults' sites are gone
        if target.read_text(encoding="utf-8") != text:
            target.write_text(text, encoding="utf-8")

    def compile(self):
        return run(["cmake", "--build", str(self.build), "-j", str(self.jobs)], self.sources,
                   self.log) == 0

    def test(self):
        """Runs the tests; returns the names of those that failed (empty when all passed)."""
        start = self.log.stat().st_size
        status = run(["ctest", "--test-dir", str(self.build), *self.tests, "-j", "2",
                      "--timeout", str(TEST_TIMEOUT_SECONDS), "--output-on-failure"],
                     self.sources, self.log)
        if status == 0:
            return []
        return failed_tests(self.log, start) or ["ctest status " + str(status)]

    def try_fault(self, fault):
        original = self.originals[fault.path]
        count = original.count(fault.text)
        if count == 0:
            return Outcome(fault, "site gone")
        if count > 1 or "\n" in fault.text:
            return Outcome(fault, "site not unique", f"{count} times")
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(f"\n=== fault {fault.number}: {fault.path}: "
                      f"{fault.text!r} -> {fault.replacement!r}\n")
        (self.sources / fault.path).write_text(original.replace(fault.text, fault.replacement),
                                               encoding="utf-8")
        try:
            if not self.compile():
                return Outcome(fault, "caught by the build")
            failures = self.test()
            if failures:
                return Outcome(fault, "caught", ", ".join(failures))
            return Outcome(fault, "survived")
        finally:
            self.restore(fault.path, original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("faults", nargs="?", type=Path,
                        default=Path(__file__).resolve().parent / "faults.txt")
    parser.add_argument("--commit", default="HEAD", help="the commit to copy (HEAD)")
    parser.add_argument("--slots", type=int, default=6,
                        help="copies built and tested in parallel (6)")
    parser.add_argument("--unit-only", action="store_true",
                        help="only the unit label, not the window's offscreen tests")
    parser.add_argument("--only", help="numbers of the faults to try, between commas")
    parser.add_argument("--folder", type=Path, default=REPO / "build" / "fault-survey",
                        help="where the copies and their builds stay (build/fault-survey)")
    options = parser.parse_args()

    faults = read_faults(options.faults)
    if options.only:
        wanted = {int(number) for number in options.only.split(",")}
        faults = [fault for fault in faults if fault.number in wanted]
    commit = subprocess.run(["git", "-C", str(REPO), "rev-parse", "--verify",
                             options.commit + "^{commit}"], capture_output=True, text=True,
                            check=True).stdout.strip()
    originals = {}
    for path in sorted({fault.path for fault in faults}):
        shown = subprocess.run(["git", "-C", str(REPO), "show", f"{commit}:{path}"],
                               capture_output=True, text=True, check=False)
        originals[path] = shown.stdout if shown.returncode == 0 else ""

    slot_count = max(1, min(options.slots, len(faults)))
    jobs = max(1, (os.cpu_count() or 1) // slot_count)
    tests = UNIT_TESTS if options.unit_only else ALL_TESTS
    slots = [Slot(options.folder, number, commit, originals, jobs, tests)
             for number in range(slot_count)]
    print(f"{len(faults)} faults in {options.faults.name}, commit {commit[:12]}, "
          f"{slot_count} slots, ctest {' '.join(tests)}", flush=True)

    began = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(slot_count) as pool:
        ready = list(pool.map(Slot.prepare, slots))
    if not all(ready):
        sys.exit(f"the build without faults failed: see {slots[ready.index(False)].log}")
    if slots[0].test():
        sys.exit(f"the tests fail without faults: see {slots[0].log}")

    work = queue.Queue()
    for fault in faults:
        work.put(fault)
    outcomes = []
    lock = threading.Lock()

    def drain(slot):
        while True:
            try:
                fault = work.get_nowait()
            except queue.Empty:
                return
            outcome = slot.try_fault(fault)
            with lock:
                outcomes.append(outcome)
                print(f"{fault.number:3} {outcome.verdict:20} {fault.path}: {fault.text!r} -> "
                      f"{fault.replacement!r}" + (f"  [{outcome.detail}]" if outcome.detail
                                                    else ""), flush=True)

    with concurrent.futures.ThreadPoolExecutor(slot_count) as pool:
        list(pool.map(drain, slots))

    outcomes.sort(key=lambda outcome: outcome.fault.number)
    by_tests = [o for o in outcomes if o.verdict == "caught"]
    by_build = [o for o in outcomes if o.verdict == "caught by the build"]
    survivors = [o for o in outcomes if o.verdict == "survived"]
    gone = [o for o in outcomes if o.verdict.startswith("site")]
    tried = len(outcomes) - len(gone)
    print(f"\n{len(by_tests) + len(by_build)} of {tried} caught: {len(by_tests)} by a test, "
          f"{len(by_build)} by the build; {len(survivors)} survived"
          + (f"; not tried, their site gone or not unique: {len(gone)}" if gone else "")
          + f" ({time.monotonic() - began:.0f} s)")
    for title, group in (("survived", survivors), ("site gone or not unique", gone)):
        if group:
            print(f"\n{title}:")
            for outcome in group:
                fault = outcome.fault
                print(f"  {fault.number:3} {fault.path}: {fault.text!r} -> "
                      f"{fault.replacement!r}: {fault.reason}")
    return 1 if survivors or gone else 0


if __name__ == "__main__":
    sys.exit(main())
