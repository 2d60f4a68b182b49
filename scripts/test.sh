#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; then builds and runs
# them once more under AddressSanitizer and UndefinedBehaviorSanitizer, and
# gives every fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
run_tests() {  # build folder, extra cmake options...
  local folder=$1
  shift
  cmake -S . -B "$folder" -DQUENDRA_WERROR=ON "$@" >/dev/null
  cmake --build "$folder" -j"$jobs"
  ctest --test-dir "$folder" --output-on-failure -j"$jobs"
}

# The demo's build of the programs alone (scripts/demo.sh) may share "build".
run_tests build -DBUILD_TESTING=ON -DQUENDRA_BENCHMARKS=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_tests build-sanitize -DQUENDRA_SANITIZE=ON -DQUENDRA_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
# A short run of every fuzz target (clang builds them; skipped without it).
scripts/fuzz.sh 20
