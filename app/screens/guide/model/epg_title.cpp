// The title line grammar: tab + letter attribute marks, two-letter tags that show text and
// collect keywords, hidden ";" parts and comments. The walk is CP932 character by
// character, so a tag's closing letters are never matched on a trail byte.
#include <cstring>
#include <functional>
#include <unordered_map>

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

}  // namespace

// What parsing one line adds to a title.
struct CEpgTitleMemo::Lines {
  struct Parsed {
    std::uint32_t marks;
    std::string text;
    CWordList words;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // By the line's CP932 bytes up to its line feed.
  std::unordered_map<std::string, Parsed, Hash, std::equal_to<>> byLine;
};

CEpgTitleMemo::CEpgTitleMemo() {
  if (gMemo != nullptr) return;
  lines_ = new Lines;
  gMemo = this;
}

CEpgTitleMemo::~CEpgTitleMemo() {
  if (gMemo == this) gMemo = nullptr;
  delete lines_;
}

// `p` stands on "<"; it is left on the tag's last character, or on the "<" itself when no
// known tag begins there. Appends the tag's shown text (CP932) to `out`.
void CEpgTitle::ParseTag(const char*& p, std::string& out) {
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
      ParseTag(p, out);
      if (*p == '\0') return;  // the nested tag ran to the end of the line
    } else if (!hidden) {
      out += *p;
      if (state == State::Keyword) word += *p;
    }
    ++p;
  }
}

bool CEpgTitle::ParseLine(char*& cursor, char* end, std::size_t room) {
  char* lf = cursor < end ? static_cast<char*>(std::memchr(cursor, '\n', std::size_t(end - cursor))) : nullptr;
  if (lf == nullptr) {
    cursor = end;
    return false;
  }
  *lf = '\0';
  const char* p = cursor;
  cursor = lf + 1;
  const std::string_view line(p, std::size_t(lf - p));
  CEpgTitleMemo::Lines* memo = gMemo != nullptr ? gMemo->lines_ : nullptr;
  if (memo != nullptr)
    if (auto known = memo->byLine.find(line); known != memo->byLine.end()) {
      marks |= known->second.marks;
      text = known->second.text;
      if (room > 0) words.reserve(words.size() + known->second.words.size() + room);
      words.insert(words.end(), known->second.words.begin(), known->second.words.end());
      return true;
    }
  const std::size_t wordsBefore = words.size();
  std::uint32_t lineMarks = 0;
  // Reused: a build parses every title line of hundreds of files.
  thread_local std::string built;
  built.clear();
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
      ParseTag(p, built);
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
  marks |= lineMarks;
  text = EpgCp932ToUtf8(built);
  if (memo != nullptr)
    memo->byLine.emplace(
        line, CEpgTitleMemo::Lines::Parsed{lineMarks, text,
                                           CWordList(words.begin() + std::ptrdiff_t(wordsBefore), words.end())});
  return true;
}

}  // namespace guide
