#!/usr/bin/env bash
# demo_template.sh BUILD [ROOT]: the demo machine the whole-program tests run on, made once per
# build of the programs and per day (its EPG week starts yesterday) under BUILD/test-cache, and
# copied into the test's machine root ROOT when one is named. ctest makes it before those tests
# (the demo_machine fixture); a test binary run by hand makes it on its first use. Tests running
# side by side take turns on a lock: one makes the machine, the others copy it once it is whole.
set -euo pipefail
build="$(cd "${1:?usage: demo_template.sh BUILD [ROOT]}" && pwd)"
root="${2:-}"
cache="$build/test-cache"
mkdir -p "$cache"
# What the machine is made of: the programs in bin/ and their libraries in lib/ as built, and the day.
key="$(date +%Y%m%d)-$(find "$build/bin" "$build/lib" -maxdepth 1 -type f -printf '%p %T@ %s\n' | sort | md5sum | cut -c1-12)"
template="$cache/demo-machine-$key"
exec 9>"$cache/demo-machine.lock"
flock -s 9
if [ ! -e "$template.whole" ]; then
  flock 9  # alone while it is made
  if [ ! -e "$template.whole" ]; then
    echo "demo_template.sh: making the demo machine in $template (once per build and day)" >&2
    # A template of an older build or day, or one whose making was cut off, goes first.
    rm -rf "$cache"/demo-machine-*
    # Made where a test's machine root lies (a name as long as the test fixture's): the library's
    # catalogues hold the machine's own folder, written again for each copy below.
    made="$(mktemp -d "${TMPDIR:-/tmp}/tarvo-test-XXXXXX")"
    # Made as a test would make it: a headless machine without display or sound card.
    TARVO_UI_BACKEND=headless SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TARVO_MIXER=memory \
      "$build/bin/make-demo-machine" "$made" >/dev/null
    mkdir "$template"
    cp -a "$made/." "$template/"
    rm -rf "$made"
    printf '%s\n' "$made" > "$template.whole"
  fi
  flock -s 9  # copies side by side
fi
[ -n "$root" ] || exit 0
root="$(cd "$root" && pwd)"
made="$(cat "$template.whole")"
if [ "${#made}" -ne "${#root}" ]; then
  # Another temporary folder than the template's: written in place the catalogues would break.
  echo "demo_template.sh: $root is not as long as $made: making the demo machine there" >&2
  TARVO_UI_BACKEND=headless SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TARVO_MIXER=memory \
    "$build/bin/make-demo-machine" "$root" >/dev/null
  exit 0
fi
cp -a "$template/." "$root/"
# The machine's own folder, byte for byte as long, in every file that names it.
grep -rlF --null "$made" "$root" | LC_ALL=C xargs -0 -r sed -i "s|${made//./\\.}|$root|g"
