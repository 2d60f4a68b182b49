#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seeds for the
# given number of seconds (default 20). Fails on a crash or a sanitizer report.
# clang has no GBK execution charset, so it builds a copy of the tree whose
# C++ sources are converted to GBK; it copies the bytes of their literals.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; the fuzz targets are skipped"
  exit 0
fi

root=$PWD/build-fuzz
mirror=$root/src
rm -rf "$mirror"
mkdir -p "$mirror"
tar --exclude='./build' --exclude='./build-*' --exclude='./.git' --exclude='./demo-run' -cf - . | tar -xf - -C "$mirror"
while IFS= read -r -d '' source; do
  iconv -c -f UTF-8 -t GBK "$source" >"$source.gbk" && mv "$source.gbk" "$source"
done < <(find "$mirror" \( -name '*.cpp' -o -name '*.h' \) -print0)

cmake -S "$mirror" -B "$root/build" -DCMAKE_CXX_COMPILER=clang++ -DQUENDRA_FUZZ=ON -DQUENDRA_GBK_SOURCE=ON \
  -DQUENDRA_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$root/configure.log"
status=0
while read -r name seeds; do
  cmake --build "$root/build" -j"$(nproc)" --target "$name" >"$root/$name.build.log" 2>&1 ||
    { tail -30 "$root/$name.build.log"; exit 1; }
  corpus=$root/corpus/$name
  mkdir -p "$corpus"
  executable=$(find "$root/build" -type f -name "$name" -perm -u+x | head -n 1)
  echo "fuzz: $name for ${seconds}s"
  if ! "$executable" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
      "$corpus" ${seeds:+"$seeds"} >"$root/$name.log" 2>&1; then
    tail -60 "$root/$name.log"
    status=1
  fi
  grep -E '^stat::number_of_executed_units' "$root/$name.log" || true
done <"$root/build/fuzzers.txt"
exit $status
