#!/usr/bin/env bash
# make-test-disc DEST: authors a small DVD-Video disc into DEST (DEST/VIDEO_TS): a menu with
# two buttons (title 1, title 2; white frames, the selected one filled yellow) and two titles of 3 s at 352x288 PAL, each with two sound
# streams (Japanese, English) and one Japanese sub-picture stream. Title 1 shows 100% colour
# bars in three chapters (0, 1, 2 s), title 2 a plain blue picture in two chapters (0, 1.5 s).
set -euo pipefail
dest="${1:?usage: make-test-disc DEST}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
size=352x288

# Sub-picture and button images: opaque boxes on a transparent picture.
clear="color=c=black@0.0:s=$size,format=rgba"
ff -f lavfi -i "$clear[bg];color=c=white:s=120x20,format=rgba[box];[bg][box]overlay=40:240:format=rgb" \
  -frames:v 1 sub.png
ff -f lavfi -i "$clear[bg];color=c=yellow:s=100x40,format=rgba,split[b1][b2];[bg][b1]overlay=60:100:format=rgb[one];[one][b2]overlay=200:100:format=rgb" \
  -frames:v 1 highlight.png
# The buttons as the menu shows them unselected: white frames 4 pixels wide.
frame() { echo "between(X,$1,$(($1 + 99)))*between(Y,100,139)*not(between(X,$(($1 + 4)),$(($1 + 95)))*between(Y,104,135))"; }
ff -f lavfi -i "$clear,geq=r=255:g=255:b=255:a='255*($(frame 60)+$(frame 200))'" -frames:v 1 buttons.png

title() {  # title NAME VIDEO-SOURCE
  ff -f lavfi -i "$2" -f lavfi -i sine=frequency=440:sample_rate=48000 \
    -f lavfi -i sine=frequency=880:sample_rate=48000 -t 3 \
    -map 0:v -map 1:a -map 2:a -target pal-dvd -s $size -g 5 -b:v 1500k -b:a 128k "$1-raw.mpg"
  cat > "$1-sub.xml" <<XML
<subpictures><stream><spu start="00:00:00.00" end="00:00:02.80" image="sub.png"/></stream></subpictures>
XML
  spumux -s 0 "$1-sub.xml" < "$1-raw.mpg" > "$1.mpg" 2>/dev/null
}
title t1 "pal100bars=size=$size:rate=25"
title t2 "color=c=blue:size=$size:rate=25"

# The menu: a grey still with two buttons.
ff -f lavfi -i "color=c=gray:size=$size:rate=25" -f lavfi -i anullsrc=r=48000:cl=stereo -t 1 \
  -target pal-dvd -s $size -g 5 -b:v 1000k menu-raw.mpg
cat > menu.xml <<'XML'
<subpictures><stream>
 <spu start="00:00:00.00" force="yes" image="buttons.png" highlight="highlight.png" select="highlight.png">
  <button name="b1" x0="60" y0="100" x1="160" y1="140" right="b2"/>
  <button name="b2" x0="200" y0="100" x1="300" y1="140" left="b1"/>
 </spu>
</stream></subpictures>
XML
spumux menu.xml < menu-raw.mpg > menu.mpg 2>/dev/null

# The same menu serves as the disc's title menu and as the title set's root menu.
menus() {
  cat <<XML
  <menus>
   <video format="pal"/>
   <pgc entry="$1">
    <button name="b1">jump title 1;</button>
    <button name="b2">jump title 2;</button>
    <vob file="menu.mpg" pause="inf"/>
   </pgc>
  </menus>
XML
}
cat > disc.xml <<XML
<dvdauthor>
 <vmgm>
$(menus title)
 </vmgm>
 <titleset>
$(menus root)
  <titles>
   <video format="pal"/>
   <audio lang="ja"/>
   <audio lang="en"/>
   <subpicture lang="ja"/>
   <pgc><vob file="t1.mpg" chapters="0:00,0:01,0:02"/></pgc>
   <pgc><vob file="t2.mpg" chapters="0:00,0:01.5"/></pgc>
  </titles>
 </titleset>
</dvdauthor>
XML
rm -rf "$dest/VIDEO_TS" "$dest/AUDIO_TS"
mkdir -p "$dest"
VIDEO_FORMAT=PAL dvdauthor -o "$dest" -x disc.xml >/dev/null 2>dvdauthor.log || { cat dvdauthor.log >&2; exit 1; }
