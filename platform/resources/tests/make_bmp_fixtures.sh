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
