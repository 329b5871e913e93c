/*
 * Holds the programme table in memory: texts and keyword lists that either own their bytes or view
 * a pool, and the day, channel and programme objects built on them. A build files programmes with
 * CEpgDay::AddProgram, which makes a channel when a new station turns up; ComputeSpan and the
 * keyword marking then work down from the day. CEpgIterator reads the result channel by channel.
 * Pool views are valid only until the pool is cleared or destroyed, and programmes filed by plain
 * pointer must outlive their day.
 */
#include "app/screens/guide/model/epg_program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

namespace guide {

namespace {

// Characters that are not digits are skipped and missing ones count for nothing, so an empty
// string gives 0.
unsigned TwoDigits(const std::string& s, std::size_t at) {
  unsigned v = 0;
  for (std::size_t i = at; i < at + 2 && i < s.size(); ++i)
    if (s[i] >= '0' && s[i] <= '9') v = v * 10 + unsigned(s[i] - '0');
  return v;
}

}  // namespace

// Does not free what the text held before, so it is for constructors only; an empty `s` leaves the
// default, a view of the literal "".
void CEpgText::Own(std::string_view s) {
  if (s.empty()) return;
  char* bytes = new char[s.size() + 1];
  std::memcpy(bytes, s.data(), s.size());
  bytes[s.size()] = '\0';
  data_ = bytes;
  size_ = std::uint32_t(s.size());
  owned_ = true;
}

CEpgText& CEpgText::operator=(CEpgText&& o) noexcept {
  if (this != &o) {
    Release();
    data_ = o.data_;
    size_ = o.size_;
    owned_ = o.owned_;
    o.Forget();
  }
  return *this;
}

CEpgText& CEpgText::operator=(std::string_view s) {
  CEpgText copy(s);  // `s` may be this text's own bytes
  return *this = std::move(copy);
}

std::ostream& operator<<(std::ostream& out, const CEpgText& t) { return out << t.view(); }

CEpgWords& CEpgWords::operator=(const CEpgWords& o) {
  if (this != &o) {
    std::vector<CEpgText> copy(o.begin(), o.end());
    own_ = std::move(copy);
    Point();
  }
  return *this;
}

bool CEpgWords::Contains(std::string_view word) const { return std::find(begin(), end(), word) != end(); }

CEpgWords CEpgWords::Shared() const {
  if (!own_.empty()) return *this;
  CEpgWords view;
  view.data_ = data_;
  view.size_ = size_;
  return view;
}

void CEpgWords::push_back(CEpgText word) {
  // A view has to be copied into `own_` before it can grow. Point() comes last because the growth
  // may move the array `data_` refers to.
  if (own_.empty()) own_.assign(begin(), end());
  own_.push_back(std::move(word));
  Point();
}

namespace {
constexpr std::size_t kPoolBlock = 64 * 1024;
}  // namespace

CEpgTextPool::CEpgTextPool() = default;
CEpgTextPool::~CEpgTextPool() = default;

void CEpgTextPool::Clear() {
  blocks_.clear();
  at_ = nullptr;
  left_ = 0;
  lineCount_ = 1;
}

void* CEpgTextPool::Allocate(std::size_t bytes, std::size_t align) {
  // Bytes up to the next multiple of `align`: for address 13 and align 8 that is (8 - 5) % 8 = 3,
  // and the outer % makes it 0 when already aligned.
  std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(at_) % align) % align;
  if (at_ == nullptr || pad + bytes > left_) {
    // A text larger than a quarter block gets a block of its own; the current one stays.
    if (bytes + align > kPoolBlock / 4) {
      blocks_.emplace_back(new char[bytes + align]);
      char* own = blocks_.back().get();
      return own + (align - reinterpret_cast<std::uintptr_t>(own) % align) % align;
    }
    // What is left of the old block is given up, but the block stays in `blocks_` because texts
    // still point into it.
    blocks_.emplace_back(new char[kPoolBlock]);
    at_ = blocks_.back().get();
    left_ = kPoolBlock;
    pad = (align - reinterpret_cast<std::uintptr_t>(at_) % align) % align;
  }
  char* p = at_ + pad;
  at_ = p + bytes;
  left_ -= pad + bytes;
  return p;
}

CEpgText CEpgTextPool::Keep(std::string_view s) {
  if (s.empty()) return {};
  char* bytes = static_cast<char*>(Allocate(s.size() + 1, 1));
  std::memcpy(bytes, s.data(), s.size());
  bytes[s.size()] = '\0';
  return CEpgText::View({bytes, s.size()});
}

// Bytes owned by `t` would go when `t` does, so they are copied into the pool; a view is taken to
// be of bytes that last long enough.
CEpgText CEpgTextPool::Share(const CEpgText& t) { return t.owned_ ? Keep(t.view()) : CEpgText::View(t.view()); }

CEpgWords CEpgTextPool::JoinWords(const CEpgWords& words, const CEpgText* const* more, std::size_t moreCount) {
  const std::size_t n = words.size() + moreCount;
  CEpgWords joined;
  if (n == 0) return joined;
  // Views only: the array is never destroyed, and a view owns nothing.
  auto* array = static_cast<CEpgText*>(Allocate(n * sizeof(CEpgText), alignof(CEpgText)));
  std::size_t i = 0;
  for (const CEpgText& w : words) new (&array[i++]) CEpgText(Share(w));
  for (std::size_t k = 0; k < moreCount; ++k) new (&array[i++]) CEpgText(Share(*more[k]));
  joined.data_ = array;
  joined.size_ = std::uint32_t(n);
  return joined;
}

CEpgWords CEpgTextPool::KeepWords(const std::vector<std::string>& words) {
  CEpgWords kept;
  if (words.empty()) return kept;
  auto* array = static_cast<CEpgText*>(Allocate(words.size() * sizeof(CEpgText), alignof(CEpgText)));
  for (std::size_t i = 0; i < words.size(); ++i) new (&array[i]) CEpgText(Keep(words[i]));
  kept.data_ = array;
  kept.size_ = std::uint32_t(words.size());
  return kept;
}

void CEpgTitle::AddWordOnce(const CEpgText& word) {
  if (!words.Contains(word)) words.push_back(word);
}

// Hours are not limited to 23: "2430" gives 24 * 60 + 30 = 1470, past midnight on the same scale
// as the start minute.
unsigned CEpgProgram::GetEndMinute() const { return TwoDigits(end, 0) * 60 + TwoDigits(end, 2); }

// No keyword marks nothing, not even a programme with an empty word.
void CEpgProgram::MarkKeywordHit(const std::string& keyword) { hit = !keyword.empty() && words.Contains(keyword) ? 1 : 0; }

std::string NumberText(int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d ", number);
  return buf;
}

bool Digits(const std::string& s, std::size_t at, std::size_t n, int* v) {
  *v = 0;
  // Compares against the remaining length, as at + n could wrap around for a large `n`.
  if (at > s.size() || n > s.size() - at) return false;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    *v = *v * 10 + (s[i] - '0');
  }
  return true;
}

CEpgProgram* CEpgChannel::FindProgramAt(unsigned m) const {
  for (const auto& p : programs) {
    if (p->allDay) return p;
    const unsigned s = p->GetStartMinute(), e = p->GetEndMinute();
    // End-exclusive: a programme 2330-2430 covers minutes 0-29 of the next day, not 30.
    if ((s <= m && m < e) || (s <= m + 1440 && m + 1440 < e)) return p;
  }
  return nullptr;
}

// Takes the programmes to be in time order: only the first and the last are looked at, and an
// empty channel gives 0.
unsigned CEpgChannel::GetFirstStart() const { return programs.empty() ? 0 : programs.front()->GetStartMinute(); }
unsigned CEpgChannel::GetLastEnd() const { return programs.empty() ? 0 : programs.back()->GetEndMinute(); }

void CEpgChannel::MarkKeywordHits(const std::string& keyword) {
  for (auto& p : programs) p->MarkKeywordHit(keyword);
}

CEpgChannel* CEpgDay::GetChannelAt(std::size_t index) const {
  return index < channels.size() ? channels[index].get() : nullptr;
}

// Widens the span held so far and does not reset it. A day without channels keeps firstStart at
// 0xFFFFFFFF and lastEnd at 0.
void CEpgDay::ComputeSpan() {
  for (const auto& c : channels) {
    firstStart = std::min<std::uint32_t>(firstStart, c->GetFirstStart());
    lastEnd = std::max<std::uint32_t>(lastEnd, c->GetLastEnd());
  }
}

void CEpgDay::MarkKeywordHits(const std::string& keyword) {
  for (auto& c : channels) c->MarkKeywordHits(keyword);
}

CEpgProgram* CEpgDay::AddProgram(const CEpgScanRecord& record, CEpgProgram* p, std::size_t expected) {
  // From the back: a build files a channel's programmes one after the other.
  CEpgChannel* channel = nullptr;
  for (auto c = channels.rbegin(); c != channels.rend(); ++c)
    if ((*c)->name == record.stationName && (*c)->stationKey == record.stationKey) {
      channel = c->get();
      break;
    }
  if (channel == nullptr) {
    auto made = std::make_unique<CEpgChannel>();
    made->name = record.stationName;
    made->numberText = record.numberText;
    made->stationKey = record.stationKey;
    made->programs.reserve(expected);
    channel = made.get();
    channels.push_back(std::move(made));
  }
  channel->AddProgram(p);
  return p;
}

// Returns the first channel as a peek without making it current: GetNext then returns that same
// channel, and only after GetNext do the programme calls have a channel to read.
CEpgChannel* CEpgIterator::Begin() {
  channelPos_ = 0;
  current_ = nullptr;
  return day_ != nullptr ? day_->GetChannelAt(0) : nullptr;
}

CEpgChannel* CEpgIterator::GetNext() {
  if (!GetPosition()) return nullptr;
  current_ = day_->channels[channelPos_++].get();
  return current_;
}

// Call it after each GetNext, which leaves the programme position of the previous channel as it
// was.
CEpgProgram* CEpgIterator::BeginPrograms() {
  programPos_ = 0;
  return current_ != nullptr && !current_->programs.empty() ? current_->programs[0] : nullptr;
}

CEpgProgram* CEpgIterator::GetNextProgram() {
  if (!GetProgramPosition()) return nullptr;
  return current_->programs[programPos_++];
}

}  // namespace guide
