// The programme table's objects: titles, programmes, the channels of one day, the days,
// and the iterator every user walks them with. Texts are UTF-8 (decoded from the CP932 of
// the EPG files); dates are "YYYYMMDD", times "HHMM" (hours may run past 23).
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace guide {

using CWordList = std::vector<std::string>;

class CEpgTextPool;

// A text of the programme table: a view of the bytes of the pool its build parsed into
// (CEpgTextPool), or bytes of its own. A copy always owns its bytes, so a title kept beyond
// its table (a reservation, a lookup's answer) never points into a pool; a move keeps what
// it had. The bytes are followed by a zero byte.
class CEpgText {
 public:
  CEpgText() noexcept = default;
  CEpgText(std::string_view s) { Own(s); }
  CEpgText(const std::string& s) { Own(s); }
  CEpgText(const char* s) { Own(s); }
  CEpgText(const CEpgText& o) { Own(o.view()); }
  CEpgText(CEpgText&& o) noexcept : data_(o.data_), size_(o.size_), owned_(o.owned_) { o.Forget(); }
  CEpgText& operator=(const CEpgText& o) { return *this = o.view(); }
  CEpgText& operator=(CEpgText&& o) noexcept;
  CEpgText& operator=(std::string_view s);
  CEpgText& operator=(const std::string& s) { return *this = std::string_view(s); }
  CEpgText& operator=(const char* s) { return *this = std::string_view(s); }
  ~CEpgText() { Release(); }

  // The same bytes without a copy when this is a view (of a pool that outlives both), else
  // a copy of its own.
  CEpgText Shared() const { return owned_ ? CEpgText(*this) : View(view()); }

  std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(data_, size_); }
  const char* c_str() const noexcept { return data_; }
  const char* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  std::string substr(std::size_t pos, std::size_t n = std::string::npos) const {
    return std::string(view().substr(pos, n));
  }
  std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept { return view().find(s, pos); }

  friend bool operator==(const CEpgText& a, const CEpgText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const CEpgText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const CEpgText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const CEpgText& a, const char* b) noexcept { return a.view() == b; }
  friend auto operator<=>(const CEpgText& a, const CEpgText& b) noexcept { return a.view() <=> b.view(); }
  friend auto operator<=>(const CEpgText& a, std::string_view b) noexcept { return a.view() <=> b; }

 private:
  friend class CEpgTextPool;
  static CEpgText View(std::string_view zeroTerminated) noexcept {
    CEpgText t;
    t.data_ = zeroTerminated.data();
    t.size_ = std::uint32_t(zeroTerminated.size());
    return t;
  }
  void Own(std::string_view s);
  void Release() noexcept {
    if (owned_) delete[] data_;
  }
  void Forget() noexcept {
    data_ = "";
    size_ = 0;
    owned_ = false;
  }
  const char* data_ = "";
  std::uint32_t size_ = 0;
  bool owned_ = false;
};
std::ostream& operator<<(std::ostream& out, const CEpgText& t);

// The keywords of a title: a view of an array in its build's pool, or a list of their own.
// As with CEpgText, a copy owns its words.
class CEpgWords {
 public:
  using value_type = CEpgText;
  using iterator = const CEpgText*;
  using const_iterator = const CEpgText*;

  CEpgWords() noexcept = default;
  CEpgWords(std::initializer_list<CEpgText> words) : own_(words) { Point(); }
  CEpgWords(const std::vector<std::string>& words) : own_(words.begin(), words.end()) { Point(); }
  CEpgWords(const CEpgWords& o) : own_(o.begin(), o.end()) { Point(); }
  CEpgWords(CEpgWords&& o) noexcept : data_(o.data_), size_(o.size_), own_(std::move(o.own_)) { o.clear(); }
  CEpgWords& operator=(const CEpgWords& o);
  CEpgWords& operator=(CEpgWords&& o) noexcept {
    if (this != &o) {
      own_ = std::move(o.own_);
      data_ = o.data_;
      size_ = o.size_;
      o.clear();
    }
    return *this;
  }

  const CEpgText* begin() const noexcept { return data_; }
  const CEpgText* end() const noexcept { return data_ + size_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const CEpgText& operator[](std::size_t i) const noexcept { return data_[i]; }
  bool Contains(std::string_view word) const;
  // The same array without a copy when this is a view (of a pool that outlives both), else
  // a copy of its own.
  CEpgWords Shared() const;
  // The words as a list of their own first, when they were a view.
  void push_back(CEpgText word);
  void clear() noexcept {
    own_.clear();
    data_ = nullptr;
    size_ = 0;
  }

  friend bool operator==(const CEpgWords& a, const CEpgWords& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const CEpgWords& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CEpgText& x, const std::string& y) { return x == y; });
  }

 private:
  friend class CEpgTextPool;
  friend class CEpgTitle;
  void Point() noexcept {
    data_ = own_.data();
    size_ = std::uint32_t(own_.size());
  }
  const CEpgText* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::vector<CEpgText> own_;  // when not a view
};

// The storage of one table's texts: the texts and keyword lists of its distinct title and
// detail lines, each once, in blocks freed together. Titles parsed while a CEpgTitleMemo of
// the pool lives point into it: it must outlive them (the table that holds both).
class CEpgTextPool {
 public:
  CEpgTextPool();
  ~CEpgTextPool();
  CEpgTextPool(const CEpgTextPool&) = delete;
  CEpgTextPool& operator=(const CEpgTextPool&) = delete;

  // Frees every text: only once nothing points into the pool any more.
  void Clear();
  // The number of lines parsed into the pool so far; a title's line (CEpgTitle::line) is
  // below it.
  std::uint32_t LineCount() const { return lineCount_; }

  // A view of a zero-terminated copy of `s`.
  CEpgText Keep(std::string_view s);
  // `t` as the pool holds it: a view of it when it is one, else a view of a copy.
  CEpgText Share(const CEpgText& t);
  // A view of `words` followed by `more` (each shared), as one array of the pool.
  CEpgWords JoinWords(const CEpgWords& words, const CEpgText* const* more, std::size_t moreCount);
  // A view of copies of `words`, as one array of the pool.
  CEpgWords KeepWords(const std::vector<std::string>& words);

 private:
  friend class CEpgTitleMemo;
  friend class CEpgTitle;
  void* Allocate(std::size_t bytes, std::size_t align);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* at_ = nullptr;
  std::size_t left_ = 0;
  std::uint32_t lineCount_ = 1;  // 0 stands for no line
};

// While one lives, a title line met before on this thread is answered from memory instead
// of parsed and converted again: a week of programmes repeats most titles and detail lines.
// Made with a pool, the titles it answers point into the pool; made without one, they get
// copies of their own. The last one made on a thread answers until it ends.
class CEpgTitleMemo {
 public:
  CEpgTitleMemo();
  explicit CEpgTitleMemo(CEpgTextPool& pool);
  ~CEpgTitleMemo();
  CEpgTitleMemo(const CEpgTitleMemo&) = delete;
  CEpgTitleMemo& operator=(const CEpgTitleMemo&) = delete;

  struct Lines;
  // The pool the titles answered on this thread point into; null when they own their texts.
  static CEpgTextPool* PoolInUse();

 private:
  friend class CEpgTitle;
  std::unique_ptr<CEpgTextPool> own_;  // without a pool of the caller's
  CEpgTextPool* pool_;
  bool views_;
  std::unique_ptr<Lines> lines_;
  CEpgTitleMemo* outer_;
};

class CEpgTitle {
 public:
  std::uint32_t marks = 0;  // one bit per attribute mark of the title line
  CEpgText text;            // display text, marks expanded, tags removed
  CEpgWords words;          // keywords carried by the title's tags
  // The line of the pool in use the parse answered the title from, when the title had no
  // words before it (0: none); the table's build keeps what it learns about a line (its
  // measured height, its words added to the keyword list) by it.
  std::uint32_t line = 0;

  // Reads one CP932 line at `cursor` (the buffer ends with a zero byte at `end`): the line
  // feed becomes a zero byte and the cursor moves past it. Without a line feed the cursor
  // goes to `end`, the title is left as it was, and false is returned.
  bool ParseLine(char*& cursor, char* end);
  // Appends a word unless an equal one is there already.
  void AddWordOnce(const CEpgText& word);
  // Appends each of `more` that is not there already; while a memo with a pool is in use
  // (CEpgTitleMemo::PoolInUse) and the words are no list of their own, as a new array of
  // that pool, so the title must not outlive it.
  void AddWordsOnce(const CEpgWords& more);
};

class CEpgProgram : public CEpgTitle {
 public:
  int allDay = 0;              // 1 for a channel's filler standing for the whole day
  std::uint8_t startHour = 0;  // set when the programme enters the table
  std::uint8_t startMinute = 0;
  std::uint32_t height = 0;  // grid cell height in pixels
  std::string start;         // "HHMM"; empty for a filler
  std::string end = "";      // "HHMM"; "2400" for a filler
  std::uint16_t genre = 0;   // genre letter << 8 | sub-genre byte
  CEpgText detail;
  int hit = 0;  // 1 when a word equals the current search keyword
  // The pool line of the detail the words were merged from (0: none; kMixedLines: more
  // than one), as CEpgTitle::line.
  std::uint32_t detailLine = 0;
  static constexpr std::uint32_t kMixedLines = 0xFFFFFFFFu;

  unsigned GetStartMinute() const { return startHour * 60u + startMinute; }
  unsigned GetEndMinute() const;
  void MarkKeywordHit(const std::string& keyword);
};

// " %02d ": a channel number as the sort and display text.
std::string NumberText(int number);
// The `n` decimal digits of `s` from `at` as a number in `v`; false (v undefined) when `s` is
// shorter or one of them is not a digit. The dates and clock times of the EPG file names
// and records.
bool Digits(const std::string& s, std::size_t at, std::size_t n, int* v);

class CEpgChannel {
 public:
  std::string name;        // station name
  std::string numberText;  // " %02d "
  std::string stationKey;  // first four characters of the programme file name
  // Held by the table's storage of the build that made the channel, or by the channel itself
  // (a channel made by hand).
  std::vector<CEpgProgram*> programs;

  // The channel keeps the programme.
  void AddProgram(std::unique_ptr<CEpgProgram> p) {
    programs.push_back(p.get());
    owned_.push_back(std::move(p));
  }
  // The programme outlives the channel.
  void AddProgram(CEpgProgram* p) { programs.push_back(p); }
  // The programme covering minute m of the day (or m + 1440 of the day before's late
  // programmes); an all-day filler is returned as soon as it is met.
  CEpgProgram* FindProgramAt(unsigned m) const;
  unsigned GetFirstStart() const;
  unsigned GetLastEnd() const;
  void MarkKeywordHits(const std::string& keyword);

 private:
  std::vector<std::unique_ptr<CEpgProgram>> owned_;
};

// What the scan of the loaded files hands out for one programme.
struct CEpgScanRecord {
  std::string date;
  std::string stationName;
  std::string numberText;
  std::string stationKey;
  CEpgProgram program;
  void Clear() { *this = CEpgScanRecord(); }
};

class CEpgDay {
 public:
  std::uint32_t firstStart = 0xFFFFFFFFu;
  std::uint32_t lastEnd = 0;
  std::string date;
  std::vector<std::unique_ptr<CEpgChannel>> channels;

  CEpgChannel* GetChannelAt(std::size_t index) const;
  std::uint32_t GetFirstStart() const { return firstStart; }
  std::uint32_t GetLastEnd() const { return lastEnd; }
  void ComputeSpan();
  void MarkKeywordHits(const std::string& keyword);
  // Files `p` (which outlives the day) under the record's channel, made when missing (with
  // room for `expected` programmes).
  CEpgProgram* AddProgram(const CEpgScanRecord& record, CEpgProgram* p, std::size_t expected = 0);
};

struct CEpgGenre {
  std::uint16_t code = 0;
  std::string name;
};

// A cursor over the channels of one day and the programmes of the current channel.
class CEpgIterator {
 public:
  explicit CEpgIterator(const CEpgDay* day) : day_(day) {}
  CEpgChannel* Begin();
  bool GetPosition() const { return day_ != nullptr && channelPos_ < day_->channels.size(); }
  CEpgChannel* GetNext();
  CEpgProgram* BeginPrograms();
  bool GetProgramPosition() const { return current_ != nullptr && programPos_ < current_->programs.size(); }
  CEpgProgram* GetNextProgram();

 private:
  const CEpgDay* day_;
  std::size_t channelPos_ = SIZE_MAX;
  CEpgChannel* current_ = nullptr;
  std::size_t programPos_ = SIZE_MAX;
};

}  // namespace guide
