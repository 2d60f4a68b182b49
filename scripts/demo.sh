#!/usr/bin/env bash
# Builds the programs and makes the sample book's package: every step of the
# editor's road, run in the working folder demo-run/ on a copy of the sample
# book (sample/book). Each command is printed as it can be pasted in
# demo-run/ to run it again.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the three programs need: no tests, no benchmarks (scripts/test.sh
# installs their toolchain and builds them).
scripts/install-deps.sh cmake g++ make pkg-config nettle-dev qt6-base-dev
cmake -S . -B build -DBUILD_TESTING=OFF -DQUENDRA_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target quendra pembra tarvix
quendra=$PWD/build/builder/app/quendra

# Prints the command, quoted for the shell and ready to paste in demo-run/,
# then runs it.
run() {
  local command
  command=$(printf '%q ' "$@")
  echo
  echo "== run in demo-run/:"
  echo "${command% }"
  "$@"
}

# A working folder as the editor prepares it: the folder "all", the display
# names and the batch file; the book's folder beside them.
rm -rf demo-run
mkdir -p demo-run/all
cp -r sample/book demo-run/book
cp sample/配置.txt hufftable/hfm.bat demo-run/
cd demo-run
echo
echo "== the programs: $quendra and $(dirname "$PWD")/build/hufftable/pembra"
run "$quendra" --sheet book/目录.xls --cover book/封面.png all
echo
echo "== the package:"
ls -l book/*.qvsx
