#!/bin/sh
# Runs a test program once more on a virtual X server, through the xcb platform,
# where the platform's own key bindings and focus rules apply (offscreen hides them).
# Exits 77, which CTest counts as a skip, when no X server can be started here.
# Usage: run-under-xvfb.sh PROGRAM [ARGUMENTS...]

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run or Xvfb is not installed (make deps installs them)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tavo-xvfb.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# The marker tells a program that failed from a server that never came up
# (xvfb-run may run the program on a display it could not start).
xvfb-run -a -e "$work/xvfb.log" -s "-screen 0 1280x1024x24 -nolisten tcp" \
    sh -c '[ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] || exit 1
           touch "$0/started" && exec env QT_QPA_PLATFORM=xcb "$@"' "$work" "$@"
status=$?
if [ ! -e "$work/started" ]; then
    echo "SKIPPED: Xvfb could not be started:"
    tail -n 20 "$work/xvfb.log"
    exit 77
fi
exit $status
