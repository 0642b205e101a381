#!/usr/bin/env bash
# Runs the given GoogleTest filter of a test binary under a real X server
# with the openbox window manager, where keys reach the program as a user's
# key presses do and windows become active as on a desktop.
# Usage: under_window_manager.sh TEST_BINARY GTEST_FILTER
set -euo pipefail
test_binary=$1
filter=$2
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/bootstrap.sh installs it)"; exit 1; }
done

fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$fifo" &
xvfb=$!
read -r display <"$fifo"; rm -f "$fifo"
export DISPLAY=:$display
openbox --sm-disable &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
export QT_QPA_PLATFORM=xcb
# GoogleTest passes a filter that matches nothing: a group, or the part of
# it one pattern names, would pass without running a test once its fixture
# is renamed. So each pattern of the filter must match a test of its own
# that runs: the list names disabled tests too, which GoogleTest tells by a
# name, of the test or of its fixture, that starts with DISABLED_ (also after
# a prefix and a slash).
positive=${filter%%-*}
negative=${filter#"$positive"}
IFS=: read -ra patterns <<<"${positive:-*}"
for pattern in "${patterns[@]}"; do
  if ! listed=$("$test_binary" --gtest_filter="$pattern$negative" --gtest_list_tests); then
    printf '%s\n' "$listed"
    echo "$test_binary could not list its tests"
    exit 1
  fi
  runnable=$(awk '
    /^[^ ]/ { suite = $1; sub(/\.$/, "", suite); next }
    /^  / && suite !~ /(^|\/)DISABLED_/ && $1 !~ /(^|\/)DISABLED_/ { n++ }
    END { print n + 0 }' <<<"$listed")
  if [ "$runnable" -eq 0 ]; then
    echo "No test of $test_binary that would run matches $pattern$negative (of the filter $filter)"
    exit 1
  fi
done
"$test_binary" --gtest_filter="$filter"
