#!/bin/sh
# Runs a command on a fresh X server (Xvfb, 1024x768) with a window manager (openbox), with SDL
# on its X11 driver. Exits 77 (a skip for CTest) when no X server or window manager can be started.
set -u
for tool in xvfb-run openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done
started=$(mktemp)
rm -f "$started"
inner='
: >"$ZAREL_X_STARTED"
openbox >/dev/null 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "skipped: the window manager did not start"
    kill "$wm" 2>/dev/null
    exit 77
  fi
  sleep 0.05
done
# The X libraries that SDL loads (and unloads) keep memory of their own to the end: no leak
# report here; the code of the game is leak-checked by every run on the dummy driver.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" SDL_VIDEODRIVER=x11 ZAREL_UNDER_X=1 "$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
'
ZAREL_X_STARTED=$started xvfb-run -a -s "-screen 0 1024x768x24" sh -c "$inner" sh "$@"
status=$?
if [ ! -e "$started" ]; then
  echo "skipped: the X server did not start"
  exit 77
fi
rm -f "$started"
exit $status
