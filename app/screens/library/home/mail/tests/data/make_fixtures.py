#!/usr/bin/env python3
"""Writes the decoder's fixtures: encoded words as Python's email package makes them, and
half-width katakana as Python's iso2022_jp_ext codec reads them. Run once; the output is
committed beside this script.

encoded_words.txt: label, header bytes, expected subject, expected sender (hex; CP932).
katakana.txt: ISO-2022-JP bytes, expected CP932 bytes (hex).
"""
import os
import subprocess
import unicodedata
from email.charset import Charset
from email.header import Header

HERE = os.path.dirname(os.path.abspath(__file__))
LONG = ("【重要】来週の定例会議の議題について、資料の事前確認と出欠のご連絡を"
        "お願いいたします。よろしくお願いします")


def charset(name):
    c = Charset(name)
    # Python sends Shift_JIS text as ISO-2022-JP unless told otherwise; mailers that
    # label their words Shift_JIS exist, so make those too.
    c.output_charset = name
    c.output_codec = name
    return c


def encode(text, cs):
    return Header(text, charset(cs)).encode(linesep="\r\n")


def cp932(text):
    """CP932 bytes as glibc's iconv writes them, which, like the other platform, prefers
    the IBM extension rows (0xFA-0xFC) for characters CP932 holds twice; Python's codec
    picks the NEC-selected rows. A character CP932 lacks becomes "?"."""
    out = b""
    for ch in text:
        r = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=ch.encode(),
                           capture_output=True)
        out += r.stdout if r.returncode == 0 else b"?"
    return out


def case(label, subject_field, sender_field, subject, sender):
    header = ("Return-Path: <x@example.jp>\r\n"
              f"From: {sender_field}\r\n"
              "To: user@example.jp\r\n"
              f"Subject: {subject_field}\r\n"
              "Date: Mon, 1 Jan 2024 09:00:00 +0900")
    return "\t".join([label, header.encode("ascii").hex(),
                      cp932(subject).hex(), cp932(sender).hex()])


def main():
    rows = []
    for cs in ("iso-2022-jp", "shift_jis", "utf-8"):
        short = "日本語の件名です"
        rows.append(case(f"{cs} short", encode(short, cs), "a@example.jp", short, "a@example.jp"))
        long_field = encode(LONG, cs)
        assert "\r\n " in long_field, "a long subject must fold"
        rows.append(case(f"{cs} long folded", long_field, "b@example.jp", LONG, "b@example.jp"))
        name = "山田太郎"
        rows.append(case(f"{cs} sender name", "plain", encode(name, cs) + " <taro@example.jp>",
                         "plain", name + " <taro@example.jp>"))
    rows.append(case("shift_jis half-width", encode("ｶﾀｶﾅのお知らせ", "shift_jis"), "c@example.jp",
                     "ｶﾀｶﾅのお知らせ", "c@example.jp"))
    special = "①髙橋～様 Ｒｅ：ご案内"
    rows.append(case("utf-8 cp932 extensions", encode(special, "utf-8"), "d@example.jp",
                     special, "d@example.jp"))
    emoji = "Hello 😀 世界"
    rows.append(case("utf-8 beyond 16 bits", encode(emoji, "utf-8"), "e@example.jp",
                     emoji, "e@example.jp"))
    mixed = Header("Re: ", "us-ascii")
    mixed.append("お見積りの件", charset("utf-8"))
    rows.append(case("ascii then word", mixed.encode(linesep="\r\n"), "f@example.jp",
                     "Re: お見積りの件", "f@example.jp"))
    with open(os.path.join(HERE, "encoded_words.txt"), "w") as f:
        f.write("\n".join(rows) + "\n")

    kana = []
    def kana_case(raw):
        jis = b"\x1b(I" + raw + b"\x1b(B"
        text = unicodedata.normalize("NFKC", jis.decode("iso2022_jp_ext"))
        # NFKC leaves a lone sound mark as the combining one; CP932 holds the spacing one.
        text = text.replace("\u3099", "\u309b").replace("\u309a", "\u309c")
        kana.append(jis.hex() + "\t" + text.encode("cp932").hex())
    for b in range(0x21, 0x60):
        kana_case(bytes([b]))
    for b in list(range(0x36, 0x45)) + list(range(0x4A, 0x4F)):
        kana_case(bytes([b, 0x5E]))
    for b in range(0x4A, 0x4F):
        kana_case(bytes([b, 0x5F]))
    kana_case(bytes(range(0x31, 0x36)))  # a run: every character stays katakana
    with open(os.path.join(HERE, "katakana.txt"), "w") as f:
        f.write("\n".join(kana) + "\n")


if __name__ == "__main__":
    main()
