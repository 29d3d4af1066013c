#!/usr/bin/env bash
# Measures the worst routing case (bench/worst_case_basin.h) in one or more
# Release builds side by side, so that a before and an after are measured in
# the same run on the same machine:
#
#   scripts/measure_routing.sh [-r ROUNDS] BUILD_DIR [BUILD_DIR...]
#
# For each build: the instructions of route() (callgrind, one run of the
# step loop with a sink that does nothing, everything route() calls
# included), the same per step (100 000 steps), the instructions of the
# whole run as the detention basin form starts it (show_routing: reads,
# step loop, 1001 rows on the screen and in the report), and the median
# times of BM_StepChainFloor (CPU: the step's chain of roundings alone, the
# floor under the step loop; "-" for a build without it), BM_RouteSteps and
# BM_RoutingRun (wall and CPU; Google Benchmark;
# the wall time of the run includes the flush of its report to disk). The
# timed runs alternate between the builds, ROUNDS rounds (default 5) of 5
# repetitions each, so that a load that comes and goes falls on all of them.
# Instruction counts are repeatable; the times vary with the machine's load.
set -euo pipefail
rounds=5
if [ "${1:-}" = "-r" ]; then
  rounds=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [-r ROUNDS] BUILD_DIR [BUILD_DIR...]" >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is needed (Debian: valgrind)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions collected while `function` runs, in one benchmark run.
instructions() {  # bench, function, benchmark filter
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="$2(*" \
    "$1" --benchmark_filter="$3" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

n=0
for build in "$@"; do
  bench=$build/bench/kovril_bench
  [ -x "$bench" ] || { echo "$bench: not built (cmake --build $build --target kovril_bench)" >&2; exit 2; }
  instructions "$bench" 'kovril::route' 'BM_RouteSteps/iterations:1' >"$work/route.$n"
  instructions "$bench" 'kovril::show_routing' 'BM_RoutingRun/iterations:1' >"$work/run.$n"
  n=$((n + 1))
done

for ((round = 0; round < rounds; round++)); do
  n=0
  for build in "$@"; do
    "$build/bench/kovril_bench" --benchmark_filter='^BM_(RouteSteps|RoutingRun|StepChainFloor)$' \
      --benchmark_repetitions=5 --benchmark_format=csv 2>/dev/null |
      awk -F, '$1 ~ /^"BM_(RouteSteps|RoutingRun|StepChainFloor)"$/ { gsub(/"/, "", $1); print $1, $3, $4 }' >>"$work/times.$n"
    n=$((n + 1))
  done
done

median() {  # benchmark name, column (2 wall, 3 CPU), file of "name wall CPU" lines
  awk -v name="$1" -v column="$2" '$1 == name { print $column }' "$3" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else if (NR) print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '| build | route() instructions | a step | show_routing instructions | BM_StepChainFloor CPU | BM_RouteSteps wall / CPU | BM_RoutingRun wall / CPU |\n'
printf '|---|---|---|---|---|---|---|\n'
n=0
for build in "$@"; do
  times=$work/times.$n
  awk -v build="$build" -v route="$(cat "$work/route.$n")" -v run="$(cat "$work/run.$n")" \
    -v steps="$(median BM_RouteSteps 2 "$times")" -v steps_cpu="$(median BM_RouteSteps 3 "$times")" \
    -v whole="$(median BM_RoutingRun 2 "$times")" -v whole_cpu="$(median BM_RoutingRun 3 "$times")" \
    -v floor="$(median BM_StepChainFloor 3 "$times")" \
    'BEGIN { printf "| %s | %.2f M | %.1f | %.2f M | %s | %.2f / %.2f ms | %.2f / %.2f ms |\n",
             build, route / 1e6, route / 1e5, run / 1e6, floor == "" ? "-" : sprintf("%.2f ms", floor),
             steps, steps_cpu, whole, whole_cpu }'
  n=$((n + 1))
done
echo "($rounds rounds of 5 repetitions each, alternating between the builds; medians)"
