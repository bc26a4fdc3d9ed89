#!/usr/bin/env bash
# Every balance and the busiest account's ledger as whole processes against
# ledger 3.3 (the plain-text accounting program; Debian's package `ledger`,
# installed here with apt-get when missing: it serves this benchmark only and
# is no part of the program, its build or its tests). Makes the generated
# organisation of N vouchers and its ledger journal in the build folder
# (<build>/bench/accounts-data/N<N>; 815 MB and 110 MB at 1,000,000), then
# runs the pairs, A B A B, each run's figures compared to the paisa.
#
#   bench/whole-process-vs-ledger.sh [N] [pairs]     N 1000000, 3 pairs by default
#   bench/whole-process-vs-ledger.sh --clean         removes the generated data
#
# Read "speed" (ledger's median wall time over ours), "ours_ms" and
# "ledger_ms" with their least and most, "figures_equal" (1) and the load at
# the start and the end. PALVO_BENCH_PARTS=1 in the environment reads every
# balance and the ledger on one connection, for the same run without parts.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${PALVO_BUILD_DIR:-build}"
if [ "${1:-}" = "--clean" ]; then
  rm -rf "$build/bench/accounts-data"
  exit 0
fi
n="${1:-1000000}"
pairs="${2:-3}"
if ! command -v ledger >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y ledger
fi
PALVO_JOBS="${PALVO_JOBS:-4}" scripts/build bench_wholeprocess palvo_template
"$build/bench/bench_wholeprocess" --organisation "$n" >/dev/null
exec "$build/bench/bench_wholeprocess" --pairs "$pairs" \
  --benchmark_filter="BM_(EveryBalance|BusiestLedger)/N:$n/" --benchmark_counters_tabular=true
