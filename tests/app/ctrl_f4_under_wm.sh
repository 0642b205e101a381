#!/usr/bin/env bash
# Runs the Ctrl+F4 test under a real X server with the openbox window
# manager, where the key reaches the program as a user's key press does.
set -euo pipefail
test_binary=$1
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
QT_QPA_PLATFORM=xcb "$test_binary" --gtest_filter='ListWindowFrameTest.CtrlF4*'
