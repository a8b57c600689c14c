#!/usr/bin/env python3
"""Prints one table of the figures that scripts/bench gathered, each beside its target.

Usage: table.py FOLDER, which holds NAME.json from each benchmark program and real_program.txt."""
import json
import statistics
import sys
from pathlib import Path

folder = Path(sys.argv[1])


def runs(name):
    path = folder / f"{name}.json"
    if not path.exists():
        return {}
    return {run["name"]: run for run in json.loads(path.read_text())["benchmarks"]}


def milliseconds(run):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


rows = []


def row(figure, value, unit, target, met=None):
    """A figure without a target of its own is there for the rows below it."""
    verdict = "" if not target else "?" if value is None else "yes" if met else "NO"
    rows.append((figure, "n/a" if value is None else f"{value:.3g} {unit}".strip(), target, verdict))


ecs = runs("ecs_bench")
replace = ecs.get("ReplaceAndDeliver")
row("replace, collected and delivered, over 2,000 entities", replace and milliseconds(replace) * 1e6, "ns",
    "<= 60 ns", replace and milliseconds(replace) * 1e6 <= 60)
row("  allocations in steady state", replace and replace.get("allocations"), "", "0",
    replace and replace.get("allocations") == 0)
idle = ecs.get("IdleEventStep")
row("step of all event systems, nothing changed", idle and milliseconds(idle) * 1e3, "us", "<= 2 us",
    idle and milliseconds(idle) * 1e3 <= 2)

save = runs("save_bench").get("SaveAll/iterations:200/manual_time")
row("SaveAll of a late game, times two bare commits", save and save["ratio"], "x", "<= 3", save and save["ratio"] <= 3)

dungeon = runs("dungeon_bench")
few = dungeon.get("WholeStep/30/iterations:1000/manual_time")
many = dungeon.get("WholeStep/300/iterations:1000/manual_time")
row("whole step, 300 enemies and a rock window", many and milliseconds(many), "ms", "")
row("  times a bare Box2D step", many and many["timesBare"], "x", "<= 2", many and many["timesBare"] <= 2)
if few and many:
    growth = milliseconds(many) / milliseconds(few)
    bare_growth = many["bareMs"] / few["bareMs"]
    row("  growth from 30 to 300 enemies, whole over bare", growth / bare_growth, "x", "<= 1", growth <= bare_growth)
flow = dungeon.get("FlowField")
row("flow field of 81x101", flow and milliseconds(flow), "ms", "<= 1 ms", flow and milliseconds(flow) <= 1)
draw = dungeon.get("BuildDrawList/iterations:1000")
row("draw list of that scene", draw and milliseconds(draw), "ms", "<= 2 ms", draw and milliseconds(draw) <= 2)
row("  draw calls", draw and draw["drawCalls"], "", "<= 50", draw and draw["drawCalls"] <= 50)

painting = runs("draw_bench")
for size in ("540/960", "720/1280", "1080/1920"):
    ours = painting.get(f"PaintWithoutCard/{size}/process_time/real_time")
    peer = painting.get(f"PaintWithPixman/{size}/process_time/real_time")
    target = "<= 10 ms" if size == "1080/1920" else ""
    painted = ours and milliseconds(ours)
    row(f"painting the dense scene without a card at {size.replace('/', 'x')}, 4 threads", painted, "ms", target,
        painted and painted <= 10)
    row("  times pixman on the same list", ours and peer and painted / milliseconds(peer), "x", "")

frame = runs("frame_bench").get("RunInTheLastMine/iterations:1")
row("game's work in a frame of the last mine, 99th percentile", frame and frame["p99Ms"], "ms", "<= 8 ms",
    frame and frame["p99Ms"] <= 8)
row("  slowest frame, run start included", frame and frame["maxMs"], "ms", "<= 33 ms", frame and frame["maxMs"] <= 33)

whole = runs("window_bench")
for width, height in [(540, 960), (720, 1280), (1080, 1920)]:
    run = whole.get(f"WholeFrameWithoutCard/{width}/{height}/iterations:1")
    row(f"whole frame without a card at {width}x{height}, 99th percentile", run and run["p99Ms"], "ms", "<= 12 ms",
        run and run["p99Ms"] <= 12)
    row("  slowest frame, run start included", run and run["maxMs"], "ms", "<= 16.7 ms", run and run["maxMs"] <= 16.7)
    row("  slowest frame from the tap on Play to the hero walking", run and run["startMaxMs"], "ms", "<= 16.7 ms",
        run and run["startMaxMs"] <= 16.7)
    # Against play in the same run, which a busy machine slows alike: the start should be no hitch.
    ratio = run and run.get("startOverPlayP99")
    row("  that frame over the 99th percentile of play", ratio, "x", "<= 1.2", ratio and ratio <= 1.2)

text = runs("text_bench")
mixed = text.get("MixedNameFirstTime/iterations:10/repeats:5_median")
row("profile screen, first drawing of a 20-character name in six scripts and emoji, median", mixed and milliseconds(mixed),
    "ms", "<= 33 ms", mixed and milliseconds(mixed) <= 33)
latin = text.get("LatinNameFirstTime/iterations:10/repeats:5_median")
row("  the same with a Latin name", latin and milliseconds(latin), "ms", "")
ratio = mixed and latin and milliseconds(mixed) / milliseconds(latin)
row("  the six scripts against the Latin name, same run", ratio, "x", "<= 2", ratio and ratio <= 2)
again = text.get("MixedNameAgain")
row("  drawn again", again and milliseconds(again), "ms", "")
empty = text.get("EmptyScreenAgain")
row("  the screen with an empty field, again", empty and milliseconds(empty), "ms", "")
keystroke = text.get("KeystrokeInALongName")
row("a keystroke in a 40-character name, laid out again", keystroke and milliseconds(keystroke), "ms", "<= 1 ms",
    keystroke and milliseconds(keystroke) <= 1)
unchanged = text.get("UnchangedNameLaidOutAgain")
shaped = unchanged and unchanged.get("runsShaped")
row("  runs shaped by laying out the unchanged name again", shaped, "", "0", shaped == 0)

real = {}
path = folder / "real_program.txt"
for line in path.read_text().splitlines() if path.exists() else []:
    name, value = line.split()
    real.setdefault(name, []).append(float(value))
launch = real.get("launch_s")
launch_median = launch and statistics.median(launch)
# The splash stays up at least this long, whatever the machine.
splash_wait = 0.35
row(f"launch to InitializationCompleted, returning player, median of {len(launch or [])}", launch_median, "s",
    f"<= {splash_wait + 0.15:.2f} s", launch_median and launch_median <= splash_wait + 0.15)
home = real.get("home_rss_mb")
# With the music in floats the home screen held 129 MB.
row("resident memory on the home screen", home and max(home), "MB", "<= 100 MB", home and max(home) <= 100)
peak = real.get("peak_rss_mb")
row("resident memory, home and a run in the last mine, peak", peak and max(peak), "MB", "<= 200 MB",
    peak and max(peak) <= 200)
idle_rows = [("home screen left alone at 540x960", "home_idle_cpu_540x960_percent", 15),
             ("home screen left alone at 1080x1920", "home_idle_cpu_1080x1920_percent", 40),
             ("a run left alone at 540x960", "run_idle_cpu_540x960_percent", 25)]
for figure, name, most in idle_rows:
    idle = real.get(name)
    row(f"CPU, {figure}, share of one core", idle and idle[0], "%", f"<= {most} %", idle and idle[0] <= most)
hidden = real.get("hidden_cpu_percent")
row("CPU while the window is hidden", hidden and hidden[0], "%", "0 (< 1 %)", hidden and hidden[0] < 1)

widths = [max(len(str(cells[i])) for cells in rows + [("figure", "measured", "target", "met")]) for i in range(4)]
for cells in [("figure", "measured", "target", "met"), tuple("-" * w for w in widths)] + rows:
    print(" | ".join(str(cell).ljust(width) for cell, width in zip(cells, widths)))
sys.exit(0)
