#!/bin/sh
# Starts the program given as $1 with no display at all: it must say so in one sentence and fail.
expected="lumivane: no display could be opened; Lumivane needs a graphical desktop."
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)
status=$?
if [ "$status" -eq 0 ] || [ "$said" != "$expected" ]; then
    echo "exit status $status, said:"
    echo "$said"
    exit 1
fi
