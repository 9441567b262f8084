#!/usr/bin/env python3
"""Two viewers side by side: programs A and B drawing at once on one X server (a
private Xvfb), as a user's machine runs the viewer beside other programs, each one's
frames counted (the frame counter preloaded) in the same windows of time, and the CPU
time each spends a frame, all of its threads (llvmpipe's rasterizers are threads of
the viewer's). Each round starts both, types the keys into each, lets them settle, and
counts; the rounds swap which starts first and which stands on the left. Prints each
round's frames and A/B, and the median of A/B.

usage: side_by_side.py [--rounds N] [--seconds S] [--settle S] [--keys KEYS] [--alone] BUILD A B
  BUILD: a build tree with tools/libframe_counter.so and tools/xkeys
  A, B: the viewers' programs (a build's quarnelle, or another tree's)
  KEYS: typed into each before counting, as tests/golden/references.txt writes them
  (default "11": the 1x1x1 lattice)
  --alone: each program by itself, in turn, the same windows of time: what each draws
  with the machine to itself
Held to two cores, as the machines it is measured for: run it under taskset -c 0,1.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def count(path):
    try:
        with open(path) as f:
            return int(f.read().split()[0])
    except (OSError, IndexError, ValueError):
        return 0


def cpu_seconds(pid):
    # All of the process's threads (llvmpipe's rasterizers among them), user and system.
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def until(holds, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if holds():
            return True
        time.sleep(0.05)
    return holds()


def one_round(build, programs, keys, settle, seconds, swapped, work):
    order = [1, 0] if swapped else [0, 1]
    order = [i for i in order if i < len(programs)]
    running, files = [None] * len(programs), [None] * len(programs)
    try:
        for place, which in enumerate(order):
            files[which] = os.path.join(work, f"frames-{which}")
            env = dict(os.environ, LD_PRELOAD=os.path.join(build, "tools", "libframe_counter.so"),
                       QUARNELLE_FRAME_FILE=files[which], QUARNELLE_WINDOW_TITLE=f"Quarnelle {'AB'[which]}")
            running[which] = subprocess.Popen([programs[which], "-geometry", f"640x480+{place * 660}+0"], env=env)
            if not until(lambda: count(files[which]) > 0):
                sys.exit(f"side_by_side: {programs[which]} drew no frame")
            subprocess.run([os.path.join(build, "tools", "xkeys"), f"Quarnelle {'AB'[which]}", keys], check=True)
        time.sleep(settle)  # a fixed stretch, for the frame rates to settle: no event marks it
        before = [count(f) for f in files]
        cpu_before = [cpu_seconds(p.pid) for p in running]
        time.sleep(seconds)  # the window of time both are counted in
        after = [count(f) for f in files]
        cpu = [cpu_seconds(p.pid) - c for p, c in zip(running, cpu_before)]
        frames = [b - a for a, b in zip(before, after)]
        return frames, [1000 * c / f if f else float("nan") for c, f in zip(cpu, frames)]
    finally:
        for p in running:
            if p:
                p.terminate()
                p.wait()


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=3)
    parser.add_argument("--keys", default="11")
    parser.add_argument("--alone", action="store_true", help="each program by itself, in turn")
    parser.add_argument("build")
    parser.add_argument("a")
    parser.add_argument("b")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:  # a private Xvfb, wide enough for both windows
        here = os.path.dirname(os.path.abspath(__file__))
        os.environ.setdefault("XVFB_SCREEN", "1400x600x24")
        os.execvp(os.path.join(here, "..", "scripts", "with-xvfb"),
                  ["with-xvfb", sys.executable, *sys.argv])
    ratios, cpus = [], []
    with tempfile.TemporaryDirectory(prefix="quarnelle-side-by-side-") as work:
        for r in range(args.rounds):
            if args.alone:
                (a,), (cpu_a,) = one_round(args.build, [args.a], args.keys, args.settle, args.seconds, False, work)
                (b,), (cpu_b,) = one_round(args.build, [args.b], args.keys, args.settle, args.seconds, False, work)
            else:
                (a, b), (cpu_a, cpu_b) = one_round(args.build, [args.a, args.b], args.keys, args.settle,
                                                   args.seconds, r % 2 == 1, work)
            ratios.append(a / b if b else float("nan"))
            cpus.append((cpu_a, cpu_b))
            print(f"round {r + 1}{' (swapped)' if r % 2 else ''}: A {a} frames ({cpu_a:.2f} CPU ms each), "
                  f"B {b} frames ({cpu_b:.2f} CPU ms each), A/B {ratios[-1]:.3f}", flush=True)
    print(f"A/B, the median of {args.rounds} rounds: {statistics.median(ratios):.3f}; CPU ms a frame, "
          f"the medians: A {statistics.median(c[0] for c in cpus):.2f}, B {statistics.median(c[1] for c in cpus):.2f}")


if __name__ == "__main__":
    main()
