#!/bin/sh
# Writes the BMP fixtures of the bitmap tests into $1: files made by ImageMagick in each
# bit depth, compression and header version it writes, each with ImageMagick's own decoding
# of it as a binary PPM ("<name>.ppm") to compare pixels against.
set -eu
out=$1
mkdir -p "$out"
cd "$out"

make() {  # name, format ("BMP3"), then convert's options
  name=$1
  format=$2
  shift 2
  # An odd width, so that every row needs padding.
  convert rose: -crop 37x23+5+5 +repage "$@" "$format:$name.bmp"
  convert "$name.bmp" -depth 8 "ppm:$name.ppm"
}

make rgb24 BMP3
make pal8 BMP3 -colors 200 -type Palette -compress None
make rle8 BMP3 -colors 200 -type Palette -compress RLE
make pal4 BMP3 -colors 16 -type Palette
make pal1 BMP3 -colors 2 -type Palette
make core24 BMP2
make core8 BMP2 -colors 200 -type Palette
make v5rgb24 BMP
make v5pal4 BMP -colors 16 -type Palette

# Colour definition bitmaps (5 x 7, 24 bits): pixel (x, y) is RGB(10 + 40x, 20 + 30y,
# 250 - 7(x + 5y)); in the "flat" one (2, 0) and (3, 3) are black.
colordef() {  # name, then the pixels to make black
  name=$1
  shift
  {
    echo "# ImageMagick pixel enumeration: 5,7,255,srgb"
    for y in 0 1 2 3 4 5 6; do
      for x in 0 1 2 3 4; do
        rgb="$((10 + 40 * x)),$((20 + 30 * y)),$((250 - 7 * (x + 5 * y)))"
        for black in "$@"; do [ "$black" = "$x,$y" ] && rgb="0,0,0"; done
        echo "$x,$y: ($rgb)"
      done
    done
  } > "$name.txt"
  convert "txt:$name.txt" -type TrueColor "BMP3:$name.bmp"
}
colordef colordef
colordef colordef_flat 2,0 3,3
