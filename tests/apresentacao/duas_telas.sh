#!/bin/bash
# Runs a test on its own X server with two screens, then stops it. Two X screens rather than
# one Xinerama screen: Qt reads the monitors through RandR, which sees a Xinerama pair as one.
# -displayfd lets the server pick a free display and tells us once it accepts clients.
set -u
teste="$1"
pasta=$(mktemp -d)
mkfifo "$pasta/numero"
Xvfb -displayfd 3 -screen 0 1280x720x24 -screen 1 1024x768x24 -nolisten tcp 3>"$pasta/numero" >/dev/null 2>&1 &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -rf "$pasta"' EXIT
read -r -t 20 n <"$pasta/numero" || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$teste"
