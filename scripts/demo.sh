#!/usr/bin/env bash
# Builds the programs, shows the builder's steps and runs the ones built so
# far on the sample catalogue workbook, in the working folder demo-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target quendra pembra tarvix
quendra=$PWD/build/builder/app/quendra
"$quendra" --help

mkdir -p demo-run/all
cd demo-run
echo
echo "== quendra --sheet builder/catalogue/testdata/catalogue.xls Excel转文本"
"$quendra" --sheet ../builder/catalogue/testdata/catalogue.xls Excel转文本
for text in all/*.txt; do
  echo "== $text"
  iconv -f GBK -t UTF-8 "$text" | tr '\t' '|'
done
