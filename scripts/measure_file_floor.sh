#!/usr/bin/env bash
# Measures how the kernel's file-system work of a many-project run scales,
# on threads of one process and on processes of their own: over COUNT
# copies of examples/SITE.DAT (default 1000), each in a folder of its own,
# at 1 job and at N jobs (-j, default 8), the best of ROUNDS rounds (-r,
# default 5), it times
#   - BUILD/bench/kovril_file_floor on N threads: the run's file-system
#     calls for each project (lock, listing, four inputs read, five products
#     made, written and renamed) and no computation;
#   - the same on N processes (-p), which share no descriptor table, heap
#     or address space;
#   - BUILD/kovril-batch run --quiet --no-sync --jobs N, the projects
#     named in a list (--from);
#   - N processes of BUILD/kovril-batch run --quiet --no-sync --jobs 1 at
#     once, each given every N-th project with --from (as GNU parallel
#     --pipe or a Slurm array hands out slices).
# It prints projects/s and the scaling against 1 job. Before each run the
# products of the last are removed, written out (sync) and left 6 s: the
# file system then takes no inode that was freed in the last seconds and
# not yet written, which it would pass over one by one (ext4 without a
# journal), and every run starts alike.
#
#   scripts/measure_file_floor.sh [-c COUNT] [-j N] [-r ROUNDS] BUILD
#
# The folders lie under TMPDIR.
set -euo pipefail
count=1000
jobs=8
rounds=5
while [ $# -gt 0 ]; do
  case $1 in
    -c) count=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -r) rounds=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 1 ]; then
  echo "usage: $0 [-c COUNT] [-j N] [-r ROUNDS] BUILD" >&2
  exit 2
fi
build=$(realpath "$1")
floor=$build/bench/kovril_file_floor
batch=$build/kovril-batch
for program in "$floor" "$batch"; do
  [ -x "$program" ] || { echo "$program: not built" >&2; exit 2; }
done
# shellcheck source=scripts/project_copies.sh
source "$(dirname "$0")/project_copies.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_project_copies "$work" "$count"
folders=("$work"/projects/P*)
projects=("${folders[@]/%//SITE.DAT}")
printf '%s\n' "${projects[@]}" >"$work/projects.list"
clean() {
  remove_products "$work"
  sync
  sleep 6
}
# run_slices N: N processes of one job each, every N-th project to each.
run_slices() {
  local n=$1 k
  for ((k = 0; k < n; k++)); do
    printf '%s\n' "${projects[@]}" | awk -v n="$n" -v k="$k" 'NR % n == k' |
      "$batch" run --quiet --no-sync --jobs 1 --from - &
  done
  wait
}
rate_of() {  # command...: projects/s of one run
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  awk -v count="$count" -v start="$start" -v end="$end" 'BEGIN { printf "%.0f\n", count / (end - start) }'
}

kinds=(floor-threads floor-processes run-threads run-processes)
declare -A best
for _ in $(seq "$rounds"); do
  for n in 1 "$jobs"; do
    for kind in "${kinds[@]}"; do
      clean
      case $kind in
        floor-threads) rate=$(rate_of "$floor" "$n" "${folders[@]}") ;;
        floor-processes) rate=$(rate_of "$floor" -p "$n" "${folders[@]}") ;;
        run-threads) rate=$(rate_of "$batch" run --quiet --no-sync --jobs "$n" --from "$work/projects.list") ;;
        run-processes) rate=$(rate_of run_slices "$n") ;;
      esac
      if [ -z "${best[$kind,$n]:-}" ] || [ "$rate" -gt "${best[$kind,$n]}" ]; then best[$kind,$n]=$rate; fi
    done
  done
done

echo "| | 1 job | $jobs jobs | scaling |"
echo "|---|---|---|---|"
for kind in "${kinds[@]}"; do
  case $kind in
    floor-threads) label="file-system calls alone, $jobs threads" ;;
    floor-processes) label="file-system calls alone, $jobs processes" ;;
    run-threads) label="kovril-batch run --no-sync --jobs $jobs" ;;
    run-processes) label="$jobs kovril-batch run --no-sync --jobs 1, every $jobs-th project each" ;;
  esac
  awk -v l="$label" -v one="${best[$kind,1]}" -v many="${best[$kind,$jobs]}" -v n="$jobs" \
    'BEGIN { printf "| %s | %d/s | %d/s | %.0f %% |\n", l, one, many, 100 * many / (n * one) }'
done
echo "(best of $rounds rounds; load at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
