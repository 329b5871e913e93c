// The title line grammar: tab + letter attribute marks, two-letter tags that show text and
// collect keywords, hidden ";" parts and comments. The walk is CP932 character by
// character, so a tag's closing letters are never matched on a trail byte.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/screens/guide/model/epg_program.h"
#include "app/screens/guide/model/epg_text.h"
#include "platform/base/text.h"

namespace guide {

namespace {

struct Mark {
  char letter;
  const char* text;  // UTF-8
};
// Bit = 1 << index.
constexpr Mark kMarks[] = {{'N', "[N]"}, {'W', "[天]"}, {'B', "[多]"}, {'T', "[文]"}, {'R', "[再]"},
                           {'S', "[S]"}, {'2', "[二]"}, {'M', "[映]"}, {'F', "[新]"}, {'L', "[終]"},
                           {'A', "[B]"}, {'V', "[声]"}, {'C', "[司]"}, {'E', "[解]"}};

int MarkIndex(char c) {
  const char up = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  for (int i = 0; i < int(std::size(kMarks)); ++i)
    if (kMarks[i].letter == up) return i;
  return -1;
}

const std::string& MarkTextCp932(int i) {
  static const auto* texts = [] {
    auto* t = new std::string[std::size(kMarks)];
    for (std::size_t k = 0; k < std::size(kMarks); ++k) t[k] = plat::Utf8ToCp932(kMarks[k].text);
    return t;
  }();
  return texts[i];
}

bool IsLead(char c) { return plat::IsCp932LeadByte(static_cast<unsigned char>(c)); }

// The tags that collect keywords: a doubled letter, "CC" .. "YY" or "cc" .. "yy".
bool IsKeywordTag(const char* p) {
  return p[0] == p[1] && p[0] != '\0' && std::strchr("CDEFPSVYcdefpsvy", p[0]) != nullptr;
}
// The tags that only show their text.
bool IsTextTag(const char* p) {
  return (p[0] == 'L' && (p[1] == 'G' || p[1] == 'W')) || (p[0] == 'l' && (p[1] == 'g' || p[1] == 'w'));
}

enum class State { Text, TextHidden, Keyword, KeywordHidden, Comment };

thread_local CEpgTitleMemo* gMemo = nullptr;

// A line's bytes eight at a time: every title and detail line of a build is looked up.
std::uint64_t LineHash(std::string_view s) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  std::size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    h = (h ^ v) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  std::uint64_t v = 0;
  if (s.size() >= 8) {
    // The last eight bytes, overlapping the ones hashed: one load, not a copy of the rest.
    std::memcpy(&v, s.data() + s.size() - 8, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 32);
}

}  // namespace

// What parsing one line adds to a title, by the line's CP932 bytes up to its line feed.
struct CEpgTitleMemo::Lines {
  struct Parsed {
    std::uint32_t keyAt;
    std::uint32_t keyLength;
    std::uint32_t marks;
    std::uint32_t id;  // the pool's line number
    CEpgText text;     // views of the pool
    CEpgWords words;
  };
  std::string keys;  // the lines' bytes one after the other
  std::vector<Parsed> parsed;
  // Open addressing: the hash's upper half and the index + 1 of a parsed line; 0 is free.
  std::vector<std::uint64_t> slots = std::vector<std::uint64_t>(1024);

  const Parsed* Find(std::string_view line, std::uint64_t h) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const std::uint64_t s = slots[i];
      if (s == 0) return nullptr;
      if ((s >> 32) != (h >> 32)) continue;
      const Parsed& p = parsed[(s & 0xFFFFFFFFu) - 1];
      if (std::string_view(keys.data() + p.keyAt, p.keyLength) == line) return &p;
    }
  }
  void Slot(std::uint64_t h, std::size_t index) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = h & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = (h & 0xFFFFFFFF00000000ull) | (index + 1);
  }
  const Parsed& Add(std::string_view line, std::uint64_t h, Parsed p) {
    if ((parsed.size() + 1) * 2 > slots.size()) {
      slots.assign(slots.size() * 2, 0);
      for (std::size_t i = 0; i < parsed.size(); ++i) {
        const Parsed& q = parsed[i];
        Slot(LineHash(std::string_view(keys.data() + q.keyAt, q.keyLength)), i);
      }
    }
    p.keyAt = std::uint32_t(keys.size());
    p.keyLength = std::uint32_t(line.size());
    keys.append(line);
    parsed.push_back(std::move(p));
    Slot(h, parsed.size() - 1);
    return parsed.back();
  }
};

CEpgTitleMemo::CEpgTitleMemo()
    : own_(new CEpgTextPool), pool_(own_.get()), views_(false), lines_(new Lines), outer_(gMemo) {
  gMemo = this;
}

CEpgTitleMemo::CEpgTitleMemo(CEpgTextPool& pool) : pool_(&pool), views_(true), lines_(new Lines), outer_(gMemo) {
  gMemo = this;
}

CEpgTitleMemo::~CEpgTitleMemo() {
  if (gMemo == this) gMemo = outer_;
}

CEpgTextPool* CEpgTitleMemo::PoolInUse() { return gMemo != nullptr && gMemo->views_ ? gMemo->pool_ : nullptr; }

namespace {

void ParseTag(const char*& p, std::string& out, std::vector<std::string>& words);

// The display text (CP932) and the keywords of the line at `p` (ended by a zero byte).
std::uint32_t ParseText(const char* p, std::string& built, std::vector<std::string>& words) {
  std::uint32_t lineMarks = 0;
  built.clear();
  words.clear();
  bool mark = false;
  while (*p != '\0') {
    if (IsLead(*p)) {
      if (p[1] == '\0') break;
      built.append(p, 2);
      p += 2;
      continue;
    }
    if (*p == '\t') {
      mark = true;
    } else if (*p == '<') {
      ParseTag(p, built, words);
      if (*p == '\0') break;  // an unclosed tag ran to the end of the line
    } else if (mark) {
      const int i = MarkIndex(*p);
      if (i >= 0) {
        built += MarkTextCp932(i);
        lineMarks |= 1u << i;
      } else {
        built += '\t';
        built += *p;
      }
      mark = false;
    } else {
      // The plain run up to the next tab, tag or cut-off lead byte in one piece.
      const char* q = p + 1;
      for (;;) {
        if (IsLead(*q)) {
          if (q[1] == '\0') break;
          q += 2;
        } else if (*q == '\0' || *q == '\t' || *q == '<') {
          break;
        } else {
          ++q;
        }
      }
      built.append(p, std::size_t(q - p));
      p = q;
      continue;
    }
    ++p;
  }
  return lineMarks;
}

// `p` stands on "<"; it is left on the tag's last character, or on the "<" itself when no
// known tag begins there. Appends the tag's shown text (CP932) to `out`.
void ParseTag(const char*& p, std::string& out, std::vector<std::string>& words) {
  std::string word;
  State state;
  char l0 = 0, l1 = 0;
  if (p[1] == '!' && p[2] == '-' && p[3] == '-') {
    state = State::Comment;
    p += 4;
  } else if (IsKeywordTag(p + 1) || IsTextTag(p + 1)) {
    state = IsKeywordTag(p + 1) ? State::Keyword : State::Text;
    l0 = p[1];
    l1 = p[2];
    p += 3;
  } else {
    return;
  }
  const auto closes = [&](const char* q) { return q[0] == l0 && q[1] == l1 && q[2] == '>'; };
  const bool keyword = state == State::Keyword;
  const auto finish = [&] {
    if (keyword && !word.empty()) words.push_back(EpgCp932ToUtf8(word));
  };
  while (*p != '\0') {
    const bool hidden = state == State::Comment || state == State::TextHidden || state == State::KeywordHidden;
    // A run of characters that neither end nor change the state, in one piece; what may is
    // looked at one by one below.
    const char* q = p;
    for (;;) {
      if (IsLead(*q)) {
        if (q[1] == '\0') break;
        q += 2;
      } else if (*q == '\0' || *q == '<' || *q == ';' || *q == '-' || *q == l0) {
        break;
      } else {
        ++q;
      }
    }
    if (q != p) {
      if (!hidden) {
        out.append(p, std::size_t(q - p));
        if (state == State::Keyword) word.append(p, std::size_t(q - p));
      }
      p = q;
      continue;
    }
    if (IsLead(*p)) {
      if (p[1] == '\0') return;  // a lead byte without its trail ends the line
      if (!hidden) {
        out.append(p, 2);
        if (state == State::Keyword) word.append(p, 2);
      }
      p += 2;
      continue;
    }
    if (state == State::Comment) {
      if (std::strncmp(p, "--!>", 4) == 0) {
        p += 3;
        return;
      }
    } else if (closes(p)) {
      p += 2;
      if (state == State::Keyword || state == State::KeywordHidden) finish();
      return;
    } else if (!hidden && *p == ';') {
      state = state == State::Keyword ? State::KeywordHidden : State::TextHidden;
    } else if (!hidden && *p == '<') {
      ParseTag(p, out, words);
      if (*p == '\0') return;  // the nested tag ran to the end of the line
    } else if (!hidden) {
      out += *p;
      if (state == State::Keyword) word += *p;
    }
    ++p;
  }
}

}  // namespace

bool CEpgTitle::ParseLine(char*& cursor, char* end) {
  char* lf = cursor < end ? static_cast<char*>(std::memchr(cursor, '\n', std::size_t(end - cursor))) : nullptr;
  if (lf == nullptr) {
    cursor = end;
    return false;
  }
  *lf = '\0';
  const char* p = cursor;
  cursor = lf + 1;
  const std::string_view bytes(p, std::size_t(lf - p));
  // Reused: a build parses every title line of hundreds of files.
  thread_local std::string built;
  thread_local std::vector<std::string> found;
  CEpgTitleMemo* memo = gMemo;
  if (memo == nullptr) {
    marks |= ParseText(p, built, found);
    text = EpgCp932ToUtf8(built);
    for (auto& w : found) words.push_back(std::move(w));
    line = 0;
    return true;
  }
  const std::uint64_t h = LineHash(bytes);
  const CEpgTitleMemo::Lines::Parsed* known = memo->lines_->Find(bytes, h);
  if (known == nullptr) {
    CEpgTitleMemo::Lines::Parsed parsed{};
    parsed.marks = ParseText(p, built, found);
    thread_local std::string utf8;
    utf8.clear();
    AppendEpgCp932ToUtf8(utf8, built);
    parsed.text = memo->pool_->Keep(utf8);
    parsed.words = memo->pool_->KeepWords(found);
    parsed.id = memo->pool_->lineCount_++;
    known = &memo->lines_->Add(bytes, h, std::move(parsed));
  }
  marks |= known->marks;
  if (!memo->views_) {
    text = known->text.view();
    for (const CEpgText& w : known->words) words.push_back(w.view());
    line = 0;
    return true;
  }
  text = known->text.Shared();
  if (words.empty()) {
    words = known->words.Shared();
    line = known->id;
    return true;
  }
  line = 0;
  std::vector<const CEpgText*> more;
  for (const CEpgText& w : known->words) more.push_back(&w);
  words = memo->pool_->JoinWords(words, more.data(), more.size());
  return true;
}

void CEpgTitle::AddWordsOnce(const CEpgWords& more) {
  CEpgTitleMemo* memo = gMemo;
  if (memo == nullptr || !memo->views_ || !words.own_.empty()) {
    for (const CEpgText& w : more) AddWordOnce(w);
    return;
  }
  // The words are the pool's view: the ones not there yet join them in one new array.
  CEpgTextPool& pool = *memo->pool_;
  constexpr std::size_t kAtOnce = 16;
  const CEpgText* added[kAtOnce];
  std::size_t count = 0;
  for (const CEpgText& w : more) {
    if (words.Contains(w) ||
        std::find_if(added, added + count, [&](const CEpgText* a) { return *a == w; }) != added + count)
      continue;
    if (count == kAtOnce) {
      words = pool.JoinWords(words, added, count);
      count = 0;
    }
    added[count++] = &w;
  }
  if (count > 0) words = pool.JoinWords(words, added, count);
}

}  // namespace guide
