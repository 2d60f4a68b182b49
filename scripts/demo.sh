#!/usr/bin/env bash
# Builds the programs and shows what the builder can do.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target quendra pembra tarvix 2>/dev/null || cmake --build build -j"$(nproc)"
build/builder/dialog/quendra --help
