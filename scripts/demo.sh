#!/usr/bin/env bash
# Builds the programs, shows the builder's steps and runs the ones built so
# far on the sample catalogue workbook, in the working folder demo-run/.
# Each command is printed as it can be pasted in demo-run/ to run it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build >/dev/null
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

mkdir -p demo-run/all
cd demo-run
echo
echo "== the programs: $quendra and $(dirname "$PWD")/build/hufftable/pembra"
run "$quendra" --help
run "$quendra" --sheet ../builder/catalogue/testdata/catalogue.xls sheets
for text in all/*.txt; do
  echo "== $text"
  iconv -f GBK -t UTF-8 "$text" | tr '\t' '|'
done
