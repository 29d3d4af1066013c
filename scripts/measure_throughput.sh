#!/usr/bin/env bash
# Measures the throughput of `kovril-batch run --quiet --jobs N` over COUNT
# copies of examples/SITE.DAT (default 1000), for each N (-j, default
# "1 2 4 8 15"), and prints projects/s, the scaling efficiency against N = 1
# (projects/s at N divided by N times projects/s at 1) and the load average
# at the start of each run, since other work on the machine moves the
# figures; so does a virtual machine's host, and the last column is the
# processor time it took from this machine's processors while the run went
# on (steal, /proc/stat), which the run waited for. Several builds are
# measured side by side: for each N the builds take turns, ROUNDS times (-r,
# default 1), and the best round of each is printed. With -n each build
# that offers --no-sync is measured with it as well. With -p each project
# is a process of its own, N at a time (`xargs -P N -n 1`), as GNU parallel
# starts them, in place of one run with --jobs N. With -s it also counts,
# with `strace -f -c`, the fsync, rename, open, stat and readlink calls of
# one --jobs 1 run of each, divided by COUNT (per project).
#
#   scripts/measure_throughput.sh [-c COUNT] [-j "N..."] [-r ROUNDS] [-n] [-p] [-s] BATCH...
#
# BATCH is a kovril-batch to measure (e.g. build/kovril-batch). Each copy
# lies in a folder of its own under a temporary folder (TMPDIR), and its
# products are written beside it (the default of `run`), since every project's
# REPORT.TXT has the same name; the products are removed between the runs.
set -euo pipefail
count=1000
jobs_list="1 2 4 8 15"
rounds=1
with_strace=0
no_sync=0
per_process=0
while [ $# -gt 0 ]; do
  case $1 in
    -c) count=$2; shift 2 ;;
    -j) jobs_list=$2; shift 2 ;;
    -r) rounds=$2; shift 2 ;;
    -n) no_sync=1; shift ;;
    -p) per_process=1; shift ;;
    -s) with_strace=1; shift ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [-c COUNT] [-j \"N...\"] [-r ROUNDS] [-n] [-p] [-s] BATCH..." >&2
  exit 2
fi
# Each variant: a build and the options it runs with.
variants=()
for batch in "$@"; do
  batch=$(realpath "$batch")
  variants+=("$batch|")
  if [ "$no_sync" = 1 ] && [[ $("$batch" run --help) == *--no-sync* ]]; then variants+=("$batch|--no-sync"); fi
done
# shellcheck source=scripts/project_copies.sh
source "$(dirname "$0")/project_copies.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_project_copies "$work" "$count"
projects=("$work"/projects/P*/SITE.DAT)
clean() { remove_products "$work"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
steal() { awk '$1 == "cpu" { print $9 }' /proc/stat; }  # in ticks of 1/CLK_TCK s
tick_ms=$(echo "1000 / $(getconf CLK_TCK)" | bc -l)

# best[v,n]: the highest rate of variant v at N = n; at[v,n]: the load
# then; stolen[v,n]: the processor time stolen meanwhile (ms).
declare -A best at stolen
for n in $jobs_list; do
  for _ in $(seq "$rounds"); do
    for v in "${!variants[@]}"; do
      batch=${variants[$v]%%|*} extra=${variants[$v]#*|}
      clean
      l=$(load)
      stolen_before=$(steal)
      start=$EPOCHREALTIME
      if [ "$per_process" = 1 ]; then
        # shellcheck disable=SC2086 # the extra option is one word or none
        printf '%s\n' "${projects[@]}" | xargs -P "$n" -n 1 "$batch" run --quiet $extra
      else
        # shellcheck disable=SC2086
        "$batch" run --quiet $extra --jobs "$n" "${projects[@]}"
      fi
      end=$EPOCHREALTIME
      stolen_now=$(echo "($(steal) - $stolen_before) * $tick_ms" | bc -l)
      rate=$(echo "$count / ($end - $start)" | bc -l)
      if [ -z "${best[$v,$n]:-}" ] || [ "$(echo "$rate > ${best[$v,$n]}" | bc)" = 1 ]; then
        best[$v,$n]=$rate at[$v,$n]=$l stolen[$v,$n]=$stolen_now
      fi
    done
  done
done

for v in "${!variants[@]}"; do
  echo
  echo "${variants[$v]%%|*} ${variants[$v]#*|}"
  echo "| N | projects/s | scaling | load (1, 5, 15 min) | stolen |"
  echo "|---|---|---|---|---|"
  base=""
  for n in $jobs_list; do
    rate=${best[$v,$n]}
    [ -n "$base" ] || base=$(echo "$rate / $n" | bc -l)
    printf '| %s | %.0f | %.0f %% | %s | %.0f ms |\n' "$n" "$rate" "$(echo "100 * $rate / ($n * $base)" | bc -l)" "${at[$v,$n]}" \
      "${stolen[$v,$n]}"
  done
done

if [ "$with_strace" = 1 ]; then
  command -v strace >/dev/null || { echo "strace is needed (Debian: strace)" >&2; exit 2; }
  for v in "${!variants[@]}"; do
    batch=${variants[$v]%%|*} extra=${variants[$v]#*|}
    clean
    # shellcheck disable=SC2086
    strace -f -c -o "$work/strace.txt" "$batch" run --quiet $extra --jobs 1 "${projects[@]}"
    echo
    echo "${variants[$v]%%|*} ${variants[$v]#*|}: calls per project"
    echo "| call | per project |"
    echo "|---|---|"
    # strace -c columns: % time, seconds, usecs/call, calls, [errors,] syscall.
    awk -v count="$count" '
      $NF ~ /^(fsync|fdatasync|rename|renameat|renameat2|open|openat|stat|newfstatat|fstat|lstat|statx|readlink|readlinkat|getdents64)$/ {
        calls[$NF] = $4
      }
      END { for (c in calls) printf "| %s | %.1f |\n", c, calls[c] / count }' "$work/strace.txt" | sort
  done
fi
