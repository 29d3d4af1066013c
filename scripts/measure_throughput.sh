#!/usr/bin/env bash
# Measures the throughput of `kovril-batch run --quiet --jobs N` over COUNT
# copies of examples/SITE.DAT (default 1000), for each N given (default
# 1 2 4 8 15), and prints projects/s, the scaling efficiency against N = 1
# (projects/s at N divided by N times projects/s at 1) and the load average
# at the start of each run, since other work on the machine moves the figures.
# With -s it also counts, with `strace -f -c`, the fsync, rename, open, stat
# and readlink calls of one --jobs 1 run, divided by COUNT (per project).
#
#   scripts/measure_throughput.sh [-c COUNT] [-s] BATCH [N...]
#
# BATCH is the kovril-batch to measure (e.g. build/kovril-batch). Each copy
# lies in a folder of its own under a temporary folder (TMPDIR), and its
# products are written beside it (the default of `run`), since every project's
# REPORT.TXT has the same name; the products are removed between the runs.
set -euo pipefail
count=1000
with_strace=0
while [ $# -gt 0 ]; do
  case $1 in
    -c) count=$2; shift 2 ;;
    -s) with_strace=1; shift ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [-c COUNT] [-s] BATCH [N...]" >&2
  exit 2
fi
batch=$(realpath "$1"); shift
jobs_list=("$@")
[ ${#jobs_list[@]} -gt 0 ] || jobs_list=(1 2 4 8 15)
here=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq -w 1 "$count"); do
  mkdir -p "$work/projects/P$i"
  cp "$here"/examples/{SITE.DAT,TEST.IDF,BASIN.STO,BASIN.DIS} "$work/projects/P$i/"
done
projects=("$work"/projects/P*/SITE.DAT)
clean() { find "$work/projects" -type f ! -name SITE.DAT ! -name TEST.IDF ! -name BASIN.STO ! -name BASIN.DIS -delete; }

load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "| N | projects/s | scaling | load (1, 5, 15 min) |"
echo "|---|---|---|---|"
base=""
for n in "${jobs_list[@]}"; do
  clean
  l=$(load)
  start=$(date +%s.%N)
  "$batch" run --quiet --jobs "$n" "${projects[@]}"
  end=$(date +%s.%N)
  rate=$(echo "$count / ($end - $start)" | bc -l)
  [ -n "$base" ] || base=$(echo "$rate / $n" | bc -l)
  eff=$(echo "100 * $rate / ($n * $base)" | bc -l)
  printf '| %s | %.0f | %.0f %% | %s |\n' "$n" "$rate" "$eff" "$l"
done

if [ "$with_strace" = 1 ]; then
  command -v strace >/dev/null || { echo "strace is needed (Debian: strace)" >&2; exit 2; }
  clean
  strace -f -c -o "$work/strace.txt" "$batch" run --quiet --jobs 1 "${projects[@]}"
  echo
  echo "| call | per project |"
  echo "|---|---|"
  # strace -c columns: % time, seconds, usecs/call, calls, [errors,] syscall.
  awk -v count="$count" '
    $NF ~ /^(fsync|fdatasync|rename|renameat|renameat2|open|openat|stat|newfstatat|fstat|lstat|statx|readlink|readlinkat)$/ {
      calls[$NF] = $4
    }
    END { for (c in calls) printf "| %s | %.1f |\n", c, calls[c] / count }' "$work/strace.txt" | sort
fi
