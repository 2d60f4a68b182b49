#!/usr/bin/env bash
# Takes a screenshot of the main dialog in a real X window (Xvfb, with a
# window manager for its title bar and a CJK font) into docs/dialog.png.
# Installs what it needs if missing and builds quendra first.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/../.."
root=$PWD
output=$root/docs/dialog.png

if [[ ${1:-} == --inside-xvfb ]]; then
  # Runs on the virtual display that xvfb-run has opened.
  openbox &
  manager=$!
  # The dialog comes up only once the window manager is ready for it.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  folder=$(mktemp -d)
  (cd "$folder" && exec "$root/build/builder/app/quendra") &
  dialog=$!
  trap 'kill "$dialog" "$manager" 2>/dev/null; rm -rf "$folder"' EXIT
  # Waits for the dialog's window (Qt also makes hidden windows with its
  # name) and for the window manager's frame around it, which holds the
  # caption: the window's ancestor right below the root.
  rootWindow=$(xwininfo -root | awk '/Window id:/ {print $4}')
  parentOf() { xwininfo -tree -id "$1" 2>/dev/null | awk '/Parent window id:/ {print $4}' || true; }
  shownDialog() {
    for id in $(xwininfo -root -tree | awk '/"Lanmere"/ {print $1}'); do
      xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id" && return
    done
    return 0
  }
  client=
  for _ in $(seq 100); do
    client=$(shownDialog)
    [[ -n $client && $(parentOf "$client") != "$rootWindow" ]] && break
    sleep 0.1
  done
  [[ -n $client ]] || { echo "screenshot: the dialog did not open" >&2; exit 1; }
  window=$client
  while [[ $(parentOf "$window") != "$rootWindow" ]]; do
    window=$(parentOf "$window")
  done
  sleep 1  # the first paint
  import -window "$window" "$output"
  exit 0
fi

scripts/install-deps.sh xvfb xauth x11-utils imagemagick openbox fonts-wqy-microhei
scripts/install-deps.sh
[[ -f build/CMakeCache.txt ]] || cmake -S . -B build >/dev/null
cmake --build build -j4 --target quendra >/dev/null
xvfb-run -a -s "-screen 0 1024x800x24" "$script" --inside-xvfb
echo "screenshot: $output"
