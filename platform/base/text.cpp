#include "platform/base/text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace plat {

namespace {

// One converter per direction and thread: iconv descriptors carry state.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

Converter& FromCp932() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

Converter& ToCp932() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t n;
  std::uint32_t cp;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) {
    n = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4;
    cp = b & 0x07;
  } else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::uint32_t DecodeUtf8At(std::string_view s, std::size_t i, std::size_t n) {
  auto b = static_cast<unsigned char>(s[i]);
  if (n == 1) return b;
  std::uint32_t cp = b & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  char b[4];
  std::size_t n;
  if (cp < 0x80) {
    b[0] = char(cp);
    n = 1;
  } else if (cp < 0x800) {
    b[0] = char(0xC0 | (cp >> 6));
    b[1] = char(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    b[0] = char(0xE0 | (cp >> 12));
    b[1] = char(0x80 | ((cp >> 6) & 0x3F));
    b[2] = char(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    b[0] = char(0xF0 | (cp >> 18));
    b[1] = char(0x80 | ((cp >> 12) & 0x3F));
    b[2] = char(0x80 | ((cp >> 6) & 0x3F));
    b[3] = char(0x80 | (cp & 0x3F));
    n = 4;
  }
  out.append(b, n);
}

// Converts one unit (a character) with iconv; false when the converter refuses it.
bool ConvertUnit(Converter& conv, const char* in, std::size_t inLen, std::string& out) {
  char buf[16];
  char* inPtr = const_cast<char*>(in);
  std::size_t inLeft = inLen;
  char* outPtr = buf;
  std::size_t outLeft = sizeof buf;
  iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  if (iconv(conv.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
    return false;
  out.append(buf, static_cast<std::size_t>(outPtr - buf));
  return true;
}

// CP932 in tables, made once per process from iconv's own answers so that they agree
// with it byte for byte; a character the tables do not hold goes through iconv.
class Cp932Tables {
 public:
  static const Cp932Tables& Get() {
    static const Cp932Tables tables;
    return tables;
  }
  // The UTF-8 of a single byte (0x80-0xFF, not a lead byte) or of a double-byte code: its
  // bytes from the lowest up, their count in the top byte; 0 when CP932 has no character
  // there, kAskIconv when iconv answers with more than one BMP character.
  static constexpr std::uint32_t kAskIconv = 0xFFFFFFFF;
  std::uint32_t Single(unsigned char b) const { return single_[b]; }
  std::uint32_t Double(unsigned char lead, unsigned char trail) const { return double_[lead << 8 | trail]; }
  // The CP932 code of a BMP character (a single byte below 0x100), or 0: ask iconv.
  std::uint16_t Encode(std::uint32_t cp) const {
    if (cp > 0xFFFF) return 0;
    const std::uint16_t* page = pages_[cp >> 8];
    return page != nullptr ? page[cp & 0xFF] : 0;
  }

 private:
  // The one BMP character iconv makes of `in` (its code point, packed UTF-8), 0 for none,
  // kAskIconv for anything else.
  static std::uint32_t Decode(Converter& conv, const char* in, std::size_t n, std::uint16_t* cp) {
    std::string out;
    *cp = 0;
    if (!conv.ok() || !ConvertUnit(conv, in, n, out)) return 0;
    std::size_t len = Utf8SequenceLength(out, 0);
    if (len == 0 || len != out.size() || len > 3 || out[0] == '\0') return kAskIconv;
    *cp = std::uint16_t(DecodeUtf8At(out, 0, len));
    std::uint32_t packed = std::uint32_t(len) << 24;
    for (std::size_t k = 0; k < len; ++k) packed |= std::uint32_t(static_cast<unsigned char>(out[k])) << (8 * k);
    return packed;
  }

  Cp932Tables() {
    Converter from("UTF-8", "CP932");
    std::vector<std::uint16_t> decoded;
    std::uint16_t cp = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (IsCp932LeadByte(std::uint8_t(b))) continue;
      char in = char(b);
      single_[b] = Decode(from, &in, 1, &cp);
      decoded.push_back(cp);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsCp932LeadByte(std::uint8_t(lead))) continue;
      for (int trail = 0; trail <= 0xFF; ++trail) {
        char in[2] = {char(lead), char(trail)};
        double_[lead << 8 | trail] = Decode(from, in, 2, &cp);
        decoded.push_back(cp);
      }
    }
    // Every character CP932 decodes to is encoded as iconv encodes it (where several codes
    // decode to one character, iconv picks one of them).
    Converter to("CP932", "UTF-8");
    for (std::uint16_t c : decoded) {
      if (c < 0x80) continue;
      std::uint16_t*& page = pages_[c >> 8];
      if (page == nullptr) {
        storage_.emplace_back();
        page = storage_.back().data();
      }
      if (page[c & 0xFF] != 0 || !to.ok()) continue;
      std::string utf8, code;
      AppendUtf8(utf8, c);
      if (!ConvertUnit(to, utf8.data(), utf8.size(), code) || code.empty() || code.size() > 2) continue;
      auto b0 = static_cast<unsigned char>(code[0]);
      if (code.size() == 1 ? b0 < 0x80 || IsCp932LeadByte(b0) : !IsCp932LeadByte(b0)) continue;
      page[c & 0xFF] = code.size() == 1 ? b0 : std::uint16_t(b0 << 8 | static_cast<unsigned char>(code[1]));
    }
  }

  // Zero as every static object starts (no initializers: a row that is never written, like
  // the rows of bytes that lead no character, stays untouched, unmapped memory).
  std::uint32_t single_[256];
  std::uint32_t double_[0x10000];  // by lead << 8 | trail
  std::uint16_t* pages_[256];
  std::deque<std::array<std::uint16_t, 256>> storage_;
};

// The end of the run of ASCII bytes that starts at `i`.
std::size_t AsciiRunEnd(std::string_view s, std::size_t i) {
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Converts `s` from `i` on into `w`, which has room for three bytes per byte, up to the
// end or a unit only iconv converts (`i` is left on it); the end of what was written.
char* DecodeRun(const Cp932Tables& tables, std::string_view s, std::size_t& i, char* w) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
  const auto* end = reinterpret_cast<const unsigned char*>(s.data()) + s.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {  // byte by byte: titles hold short runs of ASCII
      *w++ = char(b);
      ++p;
      continue;
    }
    std::size_t n = 1;
    std::uint32_t e;
    if (IsCp932LeadByte(b)) {
      if (end - p < 2) {
        *w++ = '?';  // a lead byte cut off at the end
        ++p;
        continue;
      }
      n = 2;
      e = tables.Double(b, p[1]);
    } else {
      e = tables.Single(b);
    }
    if (e == Cp932Tables::kAskIconv) break;
    if (e == 0) {
      *w++ = '?';
      // A bad trail byte that is itself ASCII is kept as the next character.
      p += n == 2 && p[1] < 0x40 ? 1 : n;
      continue;
    }
    w[0] = char(e & 0xFF);
    w[1] = char((e >> 8) & 0xFF);
    w[2] = char((e >> 16) & 0xFF);
    w += e >> 24;
    p += n;
  }
  i = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(s.data()));
  return w;
}

// Appends `s` converted: `run(i, w)` writes from `i` on into room for `roomPerByte` bytes a
// byte (on the stack for a short text) until it meets a unit the tables do not hold, which
// `slow(i)` appends itself, answering where the text goes on.
template <class Run, class Slow>
void AppendByRuns(std::string& out, std::string_view s, std::size_t roomPerByte, Run run, Slow slow) {
  char small[768];
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t room = roomPerByte * (s.size() - i);
    if (room <= sizeof small) {
      out.append(small, run(i, small));
    } else {
      std::size_t used = out.size();
      out.resize(used + room);
      out.resize(static_cast<std::size_t>(run(i, out.data() + used) - out.data()));
    }
    if (i < s.size()) i = slow(i);
  }
}

}  // namespace

void AppendCp932AsUtf8(std::string& out, std::string_view cp932) {
  const Cp932Tables& tables = Cp932Tables::Get();
  AppendByRuns(
      out, cp932, 3, [&](std::size_t& i, char* w) { return DecodeRun(tables, cp932, i, w); },
      [&](std::size_t i) {  // a unit only iconv converts
        std::size_t n = IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
        Converter& conv = FromCp932();
        if (!conv.ok() || !ConvertUnit(conv, cp932.data() + i, n, out)) {
          out += '?';
          if (n == 2 && static_cast<unsigned char>(cp932[i + 1]) < 0x40) n = 1;
        }
        return i + n;
      });
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  AppendCp932AsUtf8(out, cp932);
  return out;
}

namespace {

// Converts `s` from `i` on into `w`, which has room for as many bytes (a character is never
// more CP932 bytes than UTF-8 bytes), up to the end or a character the tables do not hold
// (`i` is left on it); the end of what was written.
char* EncodeRun(const Cp932Tables& tables, std::string_view s, std::size_t& i, char* w) {
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      std::size_t end = AsciiRunEnd(s, i);
      std::memcpy(w, s.data() + i, end - i);
      w += end - i;
      i = end;
      continue;
    }
    // Three-byte characters (kana, kanji), nearly all of this system's text, are decoded in
    // place; anything else is checked and decoded by the general rule.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if ((p[0] & 0xF0) == 0xE0 && i + 2 < s.size() && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      cp = (std::uint32_t(p[0] & 0x0F) << 12) | (std::uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) n = 3;
    }
    if (n == 0) {
      n = Utf8SequenceLength(s, i);
      if (n == 0) {
        *w++ = '?';
        ++i;
        continue;
      }
      cp = DecodeUtf8At(s, i, n);
    }
    std::uint16_t code = tables.Encode(cp);
    if (code == 0) return w;
    if (code >= 0x100) *w++ = char(code >> 8);
    *w++ = char(code & 0xFF);
    i += n;
  }
  return w;
}

}  // namespace

void AppendUtf8AsCp932(std::string& out, std::string_view utf8) {
  const Cp932Tables& tables = Cp932Tables::Get();
  AppendByRuns(
      out, utf8, 1, [&](std::size_t& i, char* w) { return EncodeRun(tables, utf8, i, w); },
      [&](std::size_t i) {  // a character only iconv converts, or none does
        std::size_t n = Utf8SequenceLength(utf8, i);
        Converter& conv = ToCp932();
        if (conv.ok() && ConvertUnit(conv, utf8.data() + i, n, out)) return i + n;
        switch (DecodeUtf8At(utf8, i, n)) {
          case 0x301C: out += "\x81\x60"; break;  // WAVE DASH, as FULLWIDTH TILDE
          case 0x2016: out += "\x81\x61"; break;  // DOUBLE VERTICAL LINE
          case 0x2212: out += "\x81\x7C"; break;  // MINUS SIGN
          case 0x00A2: out += "\x81\x91"; break;
          case 0x00A3: out += "\x81\x92"; break;
          case 0x00AC: out += "\x81\xCA"; break;
          case 0x2014: out += "\x81\x5C"; break;  // EM DASH
          default: out += '?'; break;
        }
        return i + n;
      });
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendUtf8AsCp932(out, utf8);
  return out;
}

std::string_view CutCp932(std::string_view cp932, std::size_t maxBytes) {
  if (cp932.size() <= maxBytes) return cp932;
  std::size_t i = 0;
  while (i < maxBytes) {
    std::size_t n = IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    if (i + n > maxBytes) break;
    i += n;
  }
  return cp932.substr(0, i);
}

std::string Utf8ToCp932Field(std::string_view utf8, std::size_t maxBytes) {
  std::string encoded = Utf8ToCp932(utf8);
  return std::string(CutCp932(encoded, maxBytes));
}

void StoreCp932Field(char* field, std::size_t size, std::string_view utf8) {
  if (size == 0) return;
  std::memset(field, 0, size);
  std::string encoded = Utf8ToCp932Field(utf8, size - 1);
  std::memcpy(field, encoded.data(), encoded.size());
}

std::string LoadCp932Field(const char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return Cp932ToUtf8(std::string_view(field, n));
}

std::string WidenAscii(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 3);
  for (char c : utf8) {
    auto b = static_cast<unsigned char>(c);
    if (b == 0x20) AppendUtf8(out, 0x3000);
    else if (b >= 0x21 && b <= 0x7E) AppendUtf8(out, 0xFF01 + (b - 0x21));
    else out += c;
  }
  return out;
}

namespace {
inline unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    int ca = FoldAscii(static_cast<unsigned char>(a[i]));
    int cb = FoldAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareCp932NoCase(std::string_view a, std::string_view b) {
  // Compares character by character: a double-byte character is one unit taken whole
  // (its trail byte is never folded), a single byte folds as ASCII.
  auto next = [](std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (IsCp932LeadByte(c) && i + 1 < s.size()) {
      int unit = (c << 8) | static_cast<unsigned char>(s[i + 1]);
      i += 2;
      return unit;
    }
    ++i;
    return int(FoldAscii(c));
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    int ua = next(a, i);
    int ub = next(b, j);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (i == a.size() && j == b.size()) return 0;
  return i == a.size() ? -1 : 1;
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return out;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = Utf8SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = Utf8SequenceLength(utf8, i);
    std::uint32_t cp = n ? DecodeUtf8At(utf8, i, n) : 0xFFFD;
    i += n ? n : 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    std::uint32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace plat
