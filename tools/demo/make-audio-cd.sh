#!/usr/bin/env bash
# make-audio-cd ROOT [LETTER]: puts an audio CD into optical drive LETTER (default F) of the
# machine root ROOT: three tracks made by sox (tones of 4, 5 and 6 s, 44.1 kHz stereo WAV),
# the drive reporting the file system "CDFS" and the label "Audio CD", read-only as a pressed
# CD is. With an audio CD in a drive and no DVD-Video disc in another, the DVD screen plays
# the CD.
set -euo pipefail
root="${1:?usage: make-audio-cd ROOT [LETTER]}"
letter="${2:-F}"
bin="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$root" && pwd)"
export TARVO_MACHINE_ROOT="$root"
folder="drives/$(echo "$letter" | tr 'A-Z' 'a-z')cd"
mkdir -p "$root/$folder"
n=1
for spec in "4 440" "5 550" "6 660"; do
  read -r seconds hz <<< "$spec"
  sox -n -r 44100 -c 2 -b 16 "$root/$folder/Track0$n.wav" synth "$seconds" sine "$hz" vol 0.3
  n=$((n + 1))
done
key="HKLM\\System\\Drives\\$letter"
T=$'\t'
printf '%s\n' "$key${T}Path${T}sz${T}$folder" "$key${T}Type${T}dword${T}5" "$key${T}FileSystem${T}sz${T}CDFS" \
  "$key${T}Label${T}sz${T}Audio CD" "$key${T}Media${T}dword${T}1" "$key${T}Serial${T}dword${T}4660" \
  "$key${T}ReadOnly${T}dword${T}1" | "$bin/reg" import -
echo "make-audio-cd: audio CD in $letter: of $root"
