#!/usr/bin/env python3
"""Writes the benchmark tables: report.py BASELINE RESULTS_DIR PAGE.

RESULTS_DIR holds what scripts/bench collected: when and how busy (run.txt), the Markdown tables the game's own benchmark
programs print (frame.md from frame_bench, boot.md from boot_bench, load.md from load_bench) and
the JSON reports of the Google Benchmark programs (NAME.json, written with
--benchmark_out_format=json). The frame and start tables are set beside the same rows of BASELINE
(the figures measured before the engine's frame work) and their goals; each Google Benchmark
program becomes one table of its own. The tables replace what stands between PAGE's bench markers
(the markers and the tables are appended to a PAGE without them). Only tables are written: no
console output, no build paths."""
import json
import pathlib
import sys

BEGIN = "<!-- bench-results:begin -->"
END = "<!-- bench-results:end -->"

FRAME_GOALS = {"shipped level": "≤ 50 µs", "1,000 enemies, 1,000 crates": "≤ 4 ms"}
START_GOALS = {
    "headless boot to the first in-game frame": ("≤ 30 ms", ""),
    "windowed start to the first in-game frame (540x960)": ("", "≤ 110 MiB"),
}

# Each Google Benchmark program's table: its title, the column of the times, and a row label per
# benchmark (matched by the start of its run name; a benchmark not named here keeps its own name).
PROGRAMS = {
    "physics_bench": (
        "Physics, one fixed step of 0.02 s (`physics_bench`)", "time per step", [
            ("BM_LevelStep", "a level: 50 bodies (the hero with child colliders moved by code, "
             "5 enemies with kinematic ragdoll chains, 10 crates, 9 bullets)"),
            ("BM_CrowdStep", "2,000 crates falling, landing and piling"),
            ("BM_RaycastThroughCrowd", "one ray cast through the 2,000-crate scene"),
            ("BM_LivingFiguresStep/100/", "100 living figures (11 animated bones that collide "
             "with nothing, 10 joints)"),
            ("BM_LivingFiguresStep/1000/", "1,000 living figures"),
            ("BM_TearDownFigures/100/", "tearing down a world of 100 such figures"),
            ("BM_TearDownFigures/1000/", "tearing down a world of 1,000 such figures"),
        ]),
    "render_bench": (
        "Rendering, 540x960 on the software renderer (`render_bench`)", "frame time", [
            ("BM_FirstScene_Gles", "first scene (level and UI)"),
            ("BM_LevelSet_Gles", "the level set alone"),
            ("BM_LevelSet_Null", "null renderer (headless), asked for its counts every frame"),
        ]),
    "pool_bench": (
        "Pooled effects: a burst of 200 effects in one frame and their return (`pool_bench`)",
        "time", [
            ("BM_BurstFrame", "the frame in which 200 effects start"),
            ("BM_BurstAndReturn", "the burst and the frames until the last effect is back"),
            ("BM_QuadsOfABurst", "the quads of a burst, gathered for drawing"),
        ]),
    "bus_bench": (
        "The message bus beside Boost.Signals2, one send (`bus_bench`)", "time per send", [
            ("BM_BusSend/handlers:1/args:0", "bus, to 1 handler, no argument"),
            ("BM_BusSend/handlers:1/args:1", "bus, to 1 handler, one argument"),
            ("BM_BusSend/handlers:4/args:0", "bus, to 4 handlers, no argument"),
            ("BM_BusSend/handlers:4/args:1", "bus, to 4 handlers, one argument"),
            ("BM_Signals2/handlers:1/args:0", "Boost.Signals2, to 1 handler, no argument"),
            ("BM_Signals2/handlers:1/args:1", "Boost.Signals2, to 1 handler, one argument"),
            ("BM_Signals2/handlers:4/args:0", "Boost.Signals2, to 4 handlers, no argument"),
            ("BM_Signals2/handlers:4/args:1", "Boost.Signals2, to 4 handlers, one argument"),
        ]),
}
# Keys of a benchmark's JSON entry that are not its own counters.
RUN_KEYS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
            "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
            "time_unit", "aggregate_name", "aggregate_unit", "label", "error_occurred",
            "error_message"}
UNITS = {"ns": "ns", "us": "µs", "ms": "ms", "s": "s"}


def rows(text):
    out = {}
    for line in text.splitlines():
        if not line.startswith("| ") or line.startswith("|---"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        out.setdefault(cells[0], cells)
    return out


def cell(row, i):
    return row[i] if row and i < len(row) else "–"


def frame_table(before, now):
    lines = [
        "| case | objects | CPU per frame, before | CPU per frame, now | goal "
        "| allocations per frame, before | now | goal | load and boot (CPU), before | now |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for name, r in now.items():
        if name == "case":
            continue
        b = before.get(name)
        goal = FRAME_GOALS.get(name, "flat per enemy")
        lines.append(
            f"| {name} | {cell(r, 1)} | {cell(b, 6)} | {cell(r, 6)} | {goal} | {cell(b, 7)} "
            f"| {cell(r, 7)} | 0 | {cell(b, 2)} | {cell(r, 2)} |")
    return "\n".join(lines)


def start_table(before, now):
    lines = [
        "| start | time, before | time, now | goal | peak memory, before | now | goal |",
        "|---|---|---|---|---|---|---|",
    ]
    for name, r in now.items():
        if name == "start":
            continue
        b = before.get(name)
        time_goal, memory_goal = START_GOALS.get(name, ("", ""))
        lines.append(f"| {name} | {cell(b, 1)} | {cell(r, 1)} | {time_goal} | {cell(b, 2)} "
                     f"| {cell(r, 2)} | {memory_goal} |")
    return "\n".join(lines)


def number(value):
    """A figure as the tables write it: three significant digits, thousands separated."""
    if value == int(value) or value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}" if value >= 1 else f"{value:.3g}"


def counters(run):
    return ", ".join(f"{key} {number(float(value))}" for key, value in run.items()
                     if key not in RUN_KEYS and isinstance(value, (int, float)))


def label_of(run_name, labels):
    for prefix, label in labels:
        if run_name == prefix.rstrip("/") or run_name.startswith(prefix):
            return label
    return f"`{run_name}`"


def program_table(program, report):
    title, time_column, labels = PROGRAMS.get(program, (f"`{program}`", "time", []))
    lines = [f"{title}:", "", f"| case | {time_column} | CPU time | counters |", "|---|---|---|---|"]
    runs = [r for r in report.get("benchmarks", []) if r.get("run_type", "iteration") == "iteration"]
    order = {prefix: i for i, (prefix, _) in enumerate(labels)}

    def place(run):
        name = run.get("run_name", run["name"])
        for prefix, i in order.items():
            if name == prefix.rstrip("/") or name.startswith(prefix):
                return i
        return len(order)

    for run in sorted(runs, key=place):
        unit = UNITS.get(run.get("time_unit", "ns"), run.get("time_unit", ""))
        name = run.get("run_name", run["name"])
        if run.get("error_occurred"):
            lines.append(f"| {label_of(name, labels)} | failed: {run.get('error_message', '')} | | |")
            continue
        lines.append(f"| {label_of(name, labels)} | {number(run['real_time'])} {unit} "
                     f"| {number(run['cpu_time'])} {unit} | {counters(run)} |")
    return "\n".join(lines)


def run_note(results):
    """When the figures were taken and the machine's load average as the run began."""
    path = results / "run.txt"
    if not path.exists():
        return []
    run = dict(line.split(" ", 1) for line in path.read_text().splitlines() if " " in line)
    return [f"Taken on {run.get('date', '?')}, the machine's load average {run.get('load', '?')} "
            f"on {run.get('cores', '?')} cores as the run began.", ""]


def block(baseline, results):
    before = rows(baseline.read_text())
    out = [BEGIN, ""] + run_note(results)
    if (results / "frame.md").exists():
        out += [frame_table(before, rows((results / "frame.md").read_text())), ""]
    if (results / "boot.md").exists():
        # The start table, then (with a display) the windowed frame's table, kept as printed.
        boot_tables = (results / "boot.md").read_text().strip().split("\n\n")
        out += [start_table(before, rows(boot_tables[0])), ""]
        for table in boot_tables[1:]:
            out += [table.strip(), ""]
    if (results / "load.md").exists():
        out += ["A level's load, step by step (`load_bench`, fastest of 3):", "",
                "\n".join(line for line in (results / "load.md").read_text().splitlines()
                          if line.startswith("|")), ""]
    for report in sorted(results.glob("*.json")):
        out += [program_table(report.stem, json.loads(report.read_text())), ""]
    out.append(END)
    return "\n".join(out)


def main():
    baseline, results, page = (pathlib.Path(p) for p in sys.argv[1:4])
    tables = block(baseline, results)
    text = page.read_text() if page.exists() else ""
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        text = head + tables + rest.split(END, 1)[1]
    else:
        text = text.rstrip("\n") + ("\n\n" if text else "") + tables + "\n"
    page.write_text(text)


if __name__ == "__main__":
    main()
