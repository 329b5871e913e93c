#include "app/screens/library/home/mail/mail_header_decoder.h"

#include <cstdint>

#include "platform/base/text.h"

namespace home {

namespace {

// JIS X 0201 katakana byte (0x20-0x5F) to its full-width JIS X 0208 code.
constexpr std::uint16_t kKatakanaToJis[0x40] = {
    0x2126, 0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521,  // 20-27  ・。「」、・ヲァ
    0x2523, 0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543,  // 28-2F  ィゥェォャュョッ
    0x213C, 0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D,  // 30-37  ーアイウエオカキ
    0x252F, 0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D,  // 38-3F  クケコサシスセソ
    0x253F, 0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C,  // 40-47  タチツテトナニヌ
    0x254D, 0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E,  // 48-4F  ネノハヒフヘホマ
    0x255F, 0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569,  // 50-57  ミムメモヤユヨラ
    0x256A, 0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,  // 58-5F  リルレロワン゛゜
};

// ｶ-ﾄ and ﾊ-ﾎ take the voiced mark; ﾊ-ﾎ also the semi-voiced one.
bool TakesVoicedMark(int b) { return (b >= 0x36 && b <= 0x44) || (b >= 0x4A && b <= 0x4E); }
bool TakesSemiVoicedMark(int b) { return b >= 0x4A && b <= 0x4E; }

enum JisMode { kRoman = 0, kSingleByte = 1, kKanji = 2, kKatakana = 3, kSupplement = 4 };

void AppendShiftJis(std::string& out, int code) {
  const int low = code & 0xFF;
  const int lead = (code < 0x5F00 ? 113 : 177) + ((code - 256) >> 9);
  const int trail = low + (((code >> 8) & 1) == 0 ? 126 : (low < 96 ? 31 : 32));
  out.push_back(static_cast<char>(lead & 0xFF));
  out.push_back(static_cast<char>(trail & 0xFF));
}

void EmitJis(std::string& out, int mode, int code) {
  if (code == 0) return;
  if (mode == kKatakana) {
    // Full-width for this one character only: the state stays in katakana.
    const int b = code & 0xFF;
    if (b < 0x20 || b > 0x5F) {
      out.push_back('?');
      return;
    }
    AppendShiftJis(out, kKatakanaToJis[b - 0x20] + ((code >> 14) & 3));
  } else if (mode == kKanji) {
    AppendShiftJis(out, code);
  } else if (mode == kSupplement) {
    out.push_back('?');
  } else {
    out.push_back(static_cast<char>(code & 0xFF));
  }
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code >= 0xD800 && code <= 0xDFFF) {
    out.push_back('?');  // half of a surrogate pair is no character
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return 0;
  return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && plat::EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// The text of one encoded word (the part between "=?" and "?="), or nothing when its
// charset or encoding is not one of ours.
std::string DecodeWord(std::string_view word) {
  enum { kJis, kShiftJis, kUtf8 };
  static constexpr struct {
    std::string_view name;
    int conversion;
  } kCharsets[] = {{"ISO-2022-JP3", kJis}, {"ISO-2022-JP", kJis}, {"SHIFT_JIS", kShiftJis}, {"UTF-8", kUtf8}};
  for (const auto& charset : kCharsets) {
    if (!StartsWithNoCase(word, charset.name)) continue;
    word.remove_prefix(charset.name.size());
    if (!StartsWithNoCase(word, "?B?")) return {};
    word.remove_prefix(3);
    std::string bytes = CMailHeaderDecoder::DecodeBase64(word);
    switch (charset.conversion) {
      case kJis: return CMailHeaderDecoder::ConvertJis(bytes);
      case kUtf8: return CMailHeaderDecoder::ConvertUtf8(bytes);
      default: return bytes;
    }
  }
  return {};
}

// Where the encoded word that `rest` (the text after "=?") begins ends: the first "?="
// after its charset and encoding, so that a Q-encoded text starting with "=" is not cut
// short. Without those two "?", the first "?=".
std::size_t FindWordEnd(std::string_view rest) {
  std::size_t first = rest.find('?');
  std::size_t second = first == std::string_view::npos ? first : rest.find('?', first + 1);
  return rest.find("?=", second == std::string_view::npos ? 0 : second + 1);
}

}  // namespace

std::string CMailHeaderDecoder::DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  int group[4];
  int count = 0;
  for (char c : text) {
    int v = Base64Value(c);
    if (v < 0) continue;
    group[count++] = v;
    if (count < 4) continue;
    out.push_back(static_cast<char>((group[0] << 2 | group[1] >> 4) & 0xFF));
    out.push_back(static_cast<char>((group[1] << 4 | group[2] >> 2) & 0xFF));
    out.push_back(static_cast<char>((group[2] << 6 | group[3]) & 0xFF));
    count = 0;
  }
  std::size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return out;
}

std::string CMailHeaderDecoder::ConvertUtf8(std::string_view bytes) {
  std::string utf8;
  const std::size_t n = bytes.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (std::size_t i = 0; i < n;) {
    const unsigned b = at(i);
    if (b < 0x80) {
      utf8.push_back(static_cast<char>(b));
      ++i;
    } else if (b < 0xC0) {
      ++i;  // a stray continuation byte
    } else if (b < 0xE0) {
      if (i + 1 >= n) break;  // cut off at the end
      unsigned code = (b & 0x1F) << 6 | (at(i + 1) & 0x3F);
      if (code != 0) AppendUtf8(utf8, code);
      i += 2;
    } else if (b < 0xF0) {
      if (i + 2 >= n) break;
      AppendUtf8(utf8, (b & 0x0F) << 12 | (at(i + 1) & 0x3F) << 6 | (at(i + 2) & 0x3F));
      i += 3;
    } else {
      // Four bytes: beyond the 16-bit range, so no CP932 character.
      if (i + 3 >= n) break;
      utf8.push_back('?');
      i += 4;
    }
  }
  return plat::Utf8ToCp932(utf8);
}

std::string CMailHeaderDecoder::ConvertJis(std::string_view bytes) {
  std::string out;
  const std::size_t n = bytes.size();
  auto at = [&](std::size_t k) { return k < n ? static_cast<int>(static_cast<unsigned char>(bytes[k])) : -1; };
  int mode = kRoman;
  for (std::size_t i = 0; i < n;) {
    const int b = at(i);
    int code = 0;
    std::size_t used = 1;
    if (b >= 0x80) {
      mode = kSingleByte;
      code = b;
    } else if (b == 0x0E) {
      mode = kRoman;
    } else if (b == 0x0F) {
      mode = kKatakana;
    } else if (b == 0x1B) {
      const int b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
      if (b1 == 0x24 && b2 == 0x28 && (b3 == 0x40 || b3 == 0x42)) {
        mode = kKanji, used = 4;
      } else if (b1 == 0x24 && b2 == 0x28 && b3 == 0x44) {
        mode = kSupplement, used = 4;
      } else if (b1 == 0x24 && (b2 == 0x40 || b2 == 0x42)) {
        mode = kKanji, used = 3;
      } else if (b1 == 0x28 && (b2 == 0x42 || b2 == 0x4A)) {
        mode = kRoman, used = 3;
      } else if (b1 == 0x28 && b2 == 0x49) {
        mode = kKatakana, used = 3;
      } else if (b1 == 0x48) {
        mode = kRoman;  // the 0x48 is read as the next byte
      } else if (b1 == 0x4B) {
        mode = kKanji;  // the 0x4B is read as the next byte
      } else {
        mode = kSingleByte, code = 27;
      }
    } else if (b < 0x20 || b == 0x7F) {
      mode = kSingleByte;
      code = b;
    } else if (mode == kKatakana && b <= 0x5F) {
      const int next = at(i + 1);
      code = b;
      if (next == 0x5E && TakesVoicedMark(b)) {
        code += 0x4000, used = 2;
      } else if (next == 0x5F && TakesSemiVoicedMark(b)) {
        code += 0x8000, used = 2;
      }
    } else if (mode == kKanji || mode == kSupplement) {
      if (i + 1 >= n) break;  // half a character at the end
      code = b * 256 + at(i + 1);
      used = 2;
    } else {
      code = b;
    }
    i += used;
    EmitJis(out, mode, code);
  }
  return out;
}

void CMailHeaderDecoder::DecodeText(std::string& text) {
  std::string out;
  std::string_view t = text;
  while (!t.empty()) {
    std::size_t open = t.find("=?");
    if (open == std::string_view::npos) {
      out.append(t);
      break;
    }
    out.append(t.substr(0, open));
    std::string_view rest = t.substr(open + 2);
    std::size_t close = FindWordEnd(rest);
    if (close == std::string_view::npos) {
      out.append(rest);  // only the "=?" goes
      break;
    }
    out.append(DecodeWord(rest.substr(0, close)));
    t = rest.substr(close + 2);
  }
  text = std::move(out);
}

}  // namespace home
