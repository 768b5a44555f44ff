#!/usr/bin/env python3
"""Prints the one table of `make bench`: every figure, its target and pass or fail.

  tools/bench_table.py --benchmarks FILE --output FILE [--follow FILE] [--compiler PATH]
                       [--markdown FILE]

--benchmarks is Google Benchmark's JSON from pinfall_bench, --output the JSON of
tools/output_meter.py (run with --startups), --follow the JSON of tools/follow_latency.py. Exits with status 1 when a target is missed.
"""

import argparse
import json
import os
import platform
import statistics
import subprocess
import sys


def machine(compiler, results):
    """The machine the figures were taken on."""
    cpu = "unknown"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    version = "unknown"
    if compiler:
        result = subprocess.run([compiler, "--version"], capture_output=True, text=True)
        version = result.stdout.split("\n")[0]
    load_average = " ".join(f"{load:.2f}" for load in results["context"].get("load_avg", []))
    return [("cores (nproc)", str(os.cpu_count())), ("CPU", cpu),
            ("kernel", platform.release()), ("compiler", version),
            ("load average as the benchmarks started", load_average or "unknown")]


def benchmark(results, name, aggregate=None):
    """The entry of a benchmark, or of one aggregate (such as "median") over its repetitions."""
    for entry in results["benchmarks"]:
        if entry["run_name"] == name and entry.get("aggregate_name") == aggregate:
            return entry
    raise SystemExit(f"bench_table: no benchmark {name} {aggregate or ''} in the results")


def follow_rows(follow):
    """The rows of watching a run live, from tools/follow_latency.py."""
    watcher, alone, watched = follow["watcher_ms"], follow["game_alone_ms"], follow["game_watched_ms"]
    return [
        (f"player's key to watcher's frame (--follow), p50 / p99 over {follow['keys']} keys",
         f"{watcher['p50']:.2f} / {watcher['p99']:.2f} ms", "<= 50 ms (p99)",
         watcher["p99"] <= 50),
        ("player's key to idle game, alone / watched, p50",
         f"{alone['p50']:.2f} / {watched['p50']:.2f} ms", "", None),
        ("player's key to idle game, alone / watched, p99",
         f"{alone['p99']:.2f} / {watched['p99']:.2f} ms", "", None),
    ]


def rows_of(results, output):
    """(figure, value, target, passed or None for figures without a target)."""
    default, naive = output["default"], output["naive"]
    median_default = default["match_bytes_per_key"]["median"]
    median_naive = naive["match_bytes_per_key"]["median"]
    ratio = median_default / median_naive if median_naive else float("inf")
    startup = statistics.median(output["startup_ms"]) if output["startup_ms"] else float("inf")
    # Medians over the repetitions of the two pass benchmarks.
    with_turn = benchmark(results, "BM_MatchPassWithEnemyTurn/repeats:5/manual_time", "median")
    any_pass = benchmark(results, "BM_MatchPass/repeats:5/manual_time", "median")
    enemy = benchmark(results, "BM_EnemyTurn/manual_time")
    fixed = benchmark(results, "BM_HeadlessCore/clock_seeded:0")
    clock = benchmark(results, "BM_HeadlessCore/clock_seeded:1")
    odds = benchmark(results, "BM_OddsOfAllActions")
    plain_pass = benchmark(results, "BM_CorePass/journaled:0/manual_time")
    journaled_pass = benchmark(results, "BM_CorePass/journaled:1/manual_time")
    journal_cost = journaled_pass["p50_us"] - plain_pass["p50_us"]
    plain_run = benchmark(results, "BM_LongRun/keys:20000/resume:0")
    resume = benchmark(results, "BM_LongRun/keys:20000/resume:1")
    long_plain = benchmark(results, "BM_LongRun/keys:200000/resume:0")
    long_resume = benchmark(results, "BM_LongRun/keys:200000/resume:1")
    resume_per_key = max(resume["cpu_us_per_key"], long_resume["cpu_us_per_key"])
    jump_back = benchmark(results, "BM_JumpBack/iterations:200/manual_time")
    return [
        ("match screen: median bytes per key, default / naive",
         f"{median_default:g} / {median_naive:g} = {100 * ratio:.1f}%", "<= 2%", ratio <= 0.02),
        ("match screen: bytes per key p95 / max, default",
         f"{default['match_bytes_per_key']['p95']:g} / {default['match_bytes_per_key']['max']:g}",
         "", None),
        ("whole script: bytes written per changed cell, default",
         f"{default['bytes_per_changed_cell']:.2f}", "<= 3",
         default["bytes_per_changed_cell"] <= 3),
        ("whole script: bytes, default / naive",
         f"{default['bytes_total']} / {naive['bytes_total']}", "", None),
        ("full-screen clears after the first frame, default",
         str(default["clears_after_first_frame"]), "0", default["clears_after_first_frame"] == 0),
        ("write calls per key, median, default / naive",
         f"{default['writes_per_key']['median']:g} / {naive['writes_per_key']['median']:g}", "",
         None),
        (f"start-up to complete title frame, median of {len(output['startup_ms'])}",
         f"{startup:.1f} ms", "<= 20 ms", startup <= 20),
        ("peak resident memory over the script (VmHWM)",
         f"{default['peak_kb'] / 1024:.1f} MB", "< 8 MB", default["peak_kb"] < 8 * 1024),
        ("match pass with Enemy turn and drawing, p99 (median of 5 runs)",
         f"{with_turn['p99_us']:.1f} us", "< 100 us", with_turn["p99_us"] < 100),
        ("match pass with Enemy turn and drawing, p50 / max",
         f"{with_turn['p50_us']:.1f} / {with_turn['max_us']:.1f} us", "", None),
        ("match pass as played, p50 / p99",
         f"{any_pass['p50_us']:.1f} / {any_pass['p99_us']:.1f} us", "", None),
        ("Enemy turn alone, p50 / p99",
         f"{enemy['p50_us']:.2f} / {enemy['p99_us']:.2f} us", "", None),
        ("headless core, keys per second (fixed seed)",
         f"{fixed['items_per_second']:,.0f}", ">= 1,000,000", fixed["items_per_second"] >= 1e6),
        ("headless core, keys per second (picks from random_device)",
         f"{clock['items_per_second']:,.0f}", ">= 1,000,000", clock["items_per_second"] >= 1e6),
        ("odds of all eleven actions",
         f"{odds['real_time']:.0f} {odds['time_unit']}", "", None),
        ("core pass, p50, plain / journaled (no turn-end flush)",
         f"{plain_pass['p50_us']:.2f} / {journaled_pass['p50_us']:.2f} us", "", None),
        ("journaling per key, p50 journaled - p50 plain",
         f"{journal_cost:.2f} us", "<= 5 us", journal_cost <= 5),
        ("20,000 keys: played plain / resumed from the journal",
         f"{plain_run['real_time']:.1f} / {resume['real_time']:.1f} ms", "<= 100 ms (resume)",
         resume["real_time"] <= 100),
        ("200,000 keys: played plain / resumed from the journal",
         f"{long_plain['real_time']:.0f} / {long_resume['real_time']:.0f} ms", "", None),
        ("resume, CPU time per key, 20,000 / 200,000 keys (played plain: "
         f"{plain_run['cpu_us_per_key']:.2f} / {long_plain['cpu_us_per_key']:.2f} us)",
         f"{resume['cpu_us_per_key']:.2f} / {long_resume['cpu_us_per_key']:.2f} us", "<= 1.5 us",
         resume_per_key <= 1.5),
        ("viewer: jump back on a journal of 100,000 keys, p50 / max",
         f"{jump_back['p50_us'] / 1000:.2f} / {jump_back['max_us'] / 1000:.2f} ms", "<= 100 ms (max)",
         jump_back["max_us"] <= 100_000),
    ]


def verdict(passed):
    return "" if passed is None else ("pass" if passed else "FAIL")


def text_table(rows, facts, header):
    lines = [header, ""]
    lines += [f"{name}: {value}" for name, value in facts]
    lines.append("")
    widths = [max(len(row[i]) for row in rows) for i in range(3)]
    for name, value, target, passed in rows:
        lines.append(f"{name:{widths[0]}}  {value:>{widths[1]}}  {target:>{widths[2]}}  "
                     f"{verdict(passed)}")
    return "\n".join(lines)


def markdown_table(rows, facts, header):
    lines = [header, ""]
    lines += [f"- {name}: {value}" for name, value in facts]
    lines += ["", "| Figure | Value | Target | Result |", "|---|---|---|---|"]
    lines += [f"| {name} | {value} | {target} | {verdict(passed)} |"
              for name, value, target, passed in rows]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--benchmarks", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--compiler")
    parser.add_argument("--markdown", help="also write the table as Markdown to this file")
    parser.add_argument("--follow", help="the JSON of tools/follow_latency.py")
    args = parser.parse_args()
    with open(args.benchmarks) as results_file, open(args.output) as output_file:
        results, output = json.load(results_file), json.load(output_file)
    rows = rows_of(results, output)
    if args.follow:
        with open(args.follow) as follow_file:
            rows += follow_rows(json.load(follow_file))
    facts = machine(args.compiler, results)
    header = (f"pinfall performance: seed {output['seed']}, {output['keys']} keys on a 120x30 "
              f"pseudo-terminal")
    print(text_table(rows, facts, header))
    if args.markdown:
        with open(args.markdown, "w") as markdown:
            markdown.write(markdown_table(rows, facts, header))
    problems = output.get("problems", [])
    for problem in problems:
        print("FAIL: " + problem, file=sys.stderr)
    missed = [row[0] for row in rows if row[3] is False]
    if missed or problems:
        print(f"bench: {len(missed)} target(s) missed", file=sys.stderr)
        return 1
    print("bench: every target met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
