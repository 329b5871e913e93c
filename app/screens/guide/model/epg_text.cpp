#include "app/screens/guide/model/epg_text.h"

#include <atomic>
#include <cstdint>

#include "platform/base/text.h"

namespace guide {

namespace {

// One entry per double-byte code (lead << 8 | trail) and, after them, one per single byte
// 0x80-0xFF: the UTF-8 bytes (at most three) in the low bytes, their count in the top byte;
// zero until first use. Entries are filled by the platform codec, so the two always agree:
// a pair that is not CP932 gives what it gives ("?", or "?" and the ASCII trail byte).
constexpr std::size_t kSingles = 0x10000;
std::atomic<std::uint32_t> gUnits[kSingles + 0x80];

// The unit's entry, filled on first use (a result longer than an entry holds, which CP932
// never gives, is not kept: 0 sends the caller to the platform codec).
std::uint32_t Entry(std::size_t index, std::string_view unit) {
  std::uint32_t e = gUnits[index].load(std::memory_order_relaxed);
  if (e != 0) return e;
  const std::string u = plat::Cp932ToUtf8(unit);
  if (u.empty() || u.size() > 3) return 0;
  e = std::uint32_t(u.size()) << 24;
  for (std::size_t k = 0; k < u.size(); ++k) e |= std::uint32_t(static_cast<unsigned char>(u[k])) << (8 * k);
  gUnits[index].store(e, std::memory_order_relaxed);
  return e;
}

// Converts into `w`, which has room for three bytes per input byte (every unit's entry
// holds at most that); a unit without an entry goes to `overflow` with everything after it.
// Returns the end of what was written.
char* ConvertInto(char* w, std::string_view s, std::string& overflow) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      *w++ = char(b);
      ++p;
      continue;
    }
    std::size_t index, n;
    if (plat::IsCp932LeadByte(b)) {
      if (end - p < 2) {
        *w++ = '?';  // a lead byte cut off at the end
        ++p;
        continue;
      }
      index = std::size_t(b) << 8 | p[1];
      n = 2;
    } else {
      index = kSingles + (b - 0x80);
      n = 1;
    }
    const std::uint32_t e = Entry(index, std::string_view(reinterpret_cast<const char*>(p), n));
    if (e == 0) {
      overflow = plat::Cp932ToUtf8(s.substr(std::size_t(p - reinterpret_cast<const unsigned char*>(s.data()))));
      return w;
    }
    w[0] = char(e & 0xFF);
    w[1] = char((e >> 8) & 0xFF);
    w[2] = char((e >> 16) & 0xFF);
    w += e >> 24;
    p += n;
  }
  return w;
}

}  // namespace

void AppendEpgCp932ToUtf8(std::string& out, std::string_view s) {
  char small[768];
  std::string large, overflow;
  char* buf = small;
  if (3 * s.size() > sizeof small) {
    large.resize(3 * s.size());
    buf = large.data();
  }
  const char* w = ConvertInto(buf, s, overflow);
  out.append(buf, std::size_t(w - buf));
  out += overflow;
}

std::string EpgCp932ToUtf8(std::string_view s) {
  std::string out;
  AppendEpgCp932ToUtf8(out, s);
  return out;
}

}  // namespace guide
