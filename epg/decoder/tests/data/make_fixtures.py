#!/usr/bin/env python3
# Makes the zlib fixtures of the decoder tests with Python's zlib (a real zlib).
import zlib

def pattern(n):
    return bytes((i * 7 + i // 251) % 256 for i in range(n))

text = ("番組表 EPG payload line\n" * 40).encode("cp932")
open("text.bin", "wb").write(text)
open("text_l9.zlib", "wb").write(zlib.compress(text, 9))
c = zlib.compressobj(level=1, wbits=9)
open("text_l1_w9.zlib", "wb").write(c.compress(text) + c.flush())
c = zlib.compressobj(level=6, wbits=31)
open("text.gz", "wb").write(c.compress(text) + c.flush())
c = zlib.compressobj(level=6, wbits=-15)
open("text.deflate", "wb").write(c.compress(text) + c.flush())
open("pattern_65536.zlib", "wb").write(zlib.compress(pattern(65536), 9))
open("pattern_65537.zlib", "wb").write(zlib.compress(pattern(65537), 9))
