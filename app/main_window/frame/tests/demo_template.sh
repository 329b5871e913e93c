#!/usr/bin/env bash
# demo_template.sh BUILD [ROOT]: the demo machine the start tests run on, made once per build of
# the programs and per day (its EPG week starts today) under BUILD/test-cache, and copied into
# the test's machine root ROOT when one is named. Tests running side by side take turns on a
# lock: one makes the machine, the others copy it once it is whole.
set -euo pipefail
build="$(cd "${1:?usage: demo_template.sh BUILD [ROOT]}" && pwd)"
root="${2:-}"
cache="$build/test-cache"
mkdir -p "$cache"
# What the machine is made of: the programs in bin/ as built, and the day.
key="$(date +%Y%m%d)-$(find "$build/bin" -maxdepth 1 -type f -printf '%f %T@ %s\n' | sort | md5sum | cut -c1-12)"
template="$cache/demo-machine-$key"
exec 9>"$cache/demo-machine.lock"
flock 9
if [ ! -e "$template.whole" ]; then
  # A template of an older build or day, or one whose making was cut off, goes first.
  rm -rf "$cache"/demo-machine-*
  # Made as a test would make it: a headless machine without display or sound card.
  TARVO_UI_BACKEND=headless SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TARVO_MIXER=memory \
    "$build/bin/make-demo-machine" "$template" >/dev/null
  touch "$template.whole"
fi
if [ -n "$root" ]; then
  cp -a "$template/." "$root/"
fi
