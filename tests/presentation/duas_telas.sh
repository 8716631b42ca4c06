#!/bin/bash
# Runs a test on its own X server with two screens, then stops it. Two X screens rather than
# one Xinerama screen: Qt reads the monitors through RandR, which sees a Xinerama pair as one.
set -u
teste="$1"
for n in $(seq 140 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x720x24 -screen 1 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$n" ] && break
  sleep 0.1
done
DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$teste"
