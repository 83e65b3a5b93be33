#!/usr/bin/env python3
"""Writes the benchmark tables into the README: report.py BASELINE RESULTS_DIR README.

The frame and start tables of RESULTS_DIR (frame.md, boot.md, as frame_bench and boot_bench
print them) are set beside the same rows of BASELINE and the goals, and replace what stands
between the README's bench markers. The other programs' output (others.txt) follows as text."""
import pathlib
import sys

BEGIN = "<!-- bench-results:begin -->"
END = "<!-- bench-results:end -->"

FRAME_GOALS = {"shipped level": "≤ 50 µs", "1,000 enemies, 1,000 crates": "≤ 4 ms"}
START_GOALS = {
    "headless boot to the first in-game frame": ("≤ 30 ms", ""),
    "windowed start to the first in-game frame (540x960)": ("", "≤ 110 MiB"),
}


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


def main():
    baseline, results, readme = (pathlib.Path(p) for p in sys.argv[1:4])
    before = rows(baseline.read_text())
    frame = rows((results / "frame.md").read_text())
    # boot.md: the start table, then (with a display) the windowed frame's table, kept as printed.
    boot_tables = (results / "boot.md").read_text().strip().split("\n\n")
    boot = rows(boot_tables[0])
    others = (results / "others.txt").read_text() if (results / "others.txt").exists() else ""
    block = [BEGIN, "", frame_table(before, frame), "", start_table(before, boot), ""]
    for table in boot_tables[1:]:
        block += [table.strip(), ""]
    if others.strip():
        block += ["The other benchmark programs of `build-release/bench`:", "", "```",
                  others.strip(), "```", ""]
    block.append(END)
    text = readme.read_text()
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        text = head + "\n".join(block) + tail
    else:
        text = text.rstrip("\n") + "\n\n" + "\n".join(block) + "\n"
    readme.write_text(text)


if __name__ == "__main__":
    main()
