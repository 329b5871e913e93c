#include "app/screens/guide/model/epg_program.h"

#include <algorithm>
#include <cstdio>

namespace guide {

namespace {

unsigned TwoDigits(const std::string& s, std::size_t at) {
  unsigned v = 0;
  for (std::size_t i = at; i < at + 2 && i < s.size(); ++i)
    if (s[i] >= '0' && s[i] <= '9') v = v * 10 + unsigned(s[i] - '0');
  return v;
}

}  // namespace

void CEpgTitle::AddWordOnce(const std::string& word) {
  if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
}

void CEpgTitle::AddWordOnce(std::string&& word) {
  if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
}

unsigned CEpgProgram::GetEndMinute() const { return TwoDigits(end, 0) * 60 + TwoDigits(end, 2); }

void CEpgProgram::MarkKeywordHit(const std::string& keyword) {
  hit = std::find(words.begin(), words.end(), keyword) != words.end() ? 1 : 0;
}

std::string NumberText(int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d ", number);
  return buf;
}

bool Digits(const std::string& s, std::size_t at, std::size_t n, int* v) {
  *v = 0;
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

unsigned CEpgChannel::GetFirstStart() const { return programs.empty() ? 0 : programs.front()->GetStartMinute(); }
unsigned CEpgChannel::GetLastEnd() const { return programs.empty() ? 0 : programs.back()->GetEndMinute(); }

void CEpgChannel::MarkKeywordHits(const std::string& keyword) {
  for (auto& p : programs) p->MarkKeywordHit(keyword);
}

CEpgChannel* CEpgDay::GetChannelAt(std::size_t index) const {
  return index < channels.size() ? channels[index].get() : nullptr;
}

void CEpgDay::ComputeSpan() {
  for (const auto& c : channels) {
    firstStart = std::min<std::uint32_t>(firstStart, c->GetFirstStart());
    lastEnd = std::max<std::uint32_t>(lastEnd, c->GetLastEnd());
  }
}

void CEpgDay::MarkKeywordHits(const std::string& keyword) {
  for (auto& c : channels) c->MarkKeywordHits(keyword);
}

CEpgProgram* CEpgDay::AddProgram(const CEpgScanRecord& record, CEpgProgram* p) {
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
    channel = made.get();
    channels.push_back(std::move(made));
  }
  channel->AddProgram(p);
  return p;
}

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

CEpgProgram* CEpgIterator::BeginPrograms() {
  programPos_ = 0;
  return current_ != nullptr && !current_->programs.empty() ? current_->programs[0] : nullptr;
}

CEpgProgram* CEpgIterator::GetNextProgram() {
  if (!GetProgramPosition()) return nullptr;
  return current_->programs[programPos_++];
}

}  // namespace guide
