#include "app/screens/guide/model/epg_table.h"

#include <algorithm>

#include "app/screens/guide/model/epg_folders.h"

namespace guide {

int CEpgTable::Build() {
  const std::string folder = GetEpgDataFolder();
  return folder.empty() ? 0 : BuildFolder(folder);
}

int CEpgTable::BuildFolder(const std::string& folder) {
  static const MonospaceMeasurer kMonospace;
  const ITextMeasurer& measurer = measurer_ ? *measurer_ : kMonospace;
  // A programme parsed from a line of this build (its title, its detail) finds what was
  // learnt about the line here: the title's measured height, and whether the line's words
  // are in the keyword list already. A line's text and words are the same every time.
  const std::uint32_t firstLine = Texts().LineCount();
  LoadFolder(folder);
  const std::uint32_t lines = Texts().LineCount() - firstLine;
  struct LineFacts {
    int wrappedHeight = -1;  // the title's, once measured
    bool wordsListed = false;
  };
  std::vector<LineFacts> facts(lines);
  // Null for no line of this build (none, or more than one).
  const auto of = [&](std::uint32_t line) -> LineFacts* {
    return line >= firstLine && line - firstLine < lines ? &facts[line - firstLine] : nullptr;
  };
  BeginProgramScan();
  CEpgScanRecord record;
  std::size_t filePrograms = 0;
  while (NextProgram()) {
    // A channel of a day made here gets room for its file's programmes.
    CEpgProgram* p = CurrentProgramInPlace(record, filePrograms);
    p = FileProgram(record, p, filePrograms);
    const auto two = [&](std::size_t at) {
      int v = 0;
      for (std::size_t i = at; i < at + 2 && i < p->start.size(); ++i)
        if (p->start[i] >= '0' && p->start[i] <= '9') v = v * 10 + (p->start[i] - '0');
      return static_cast<std::uint8_t>(v);
    };
    p->startHour = two(0);
    p->startMinute = two(2);
    LineFacts* title = of(p->line);
    int wrapped = title ? title->wrappedHeight : -1;
    if (wrapped < 0) wrapped = WrappedTitleHeight(*p, measurer, metrics_);
    if (title) title->wrappedHeight = wrapped;
    p->height = ProgramHeight(*p, wrapped);
    PlaceInHourSlots(record.date, record.stationName, p);
    // The words are the title line's and the detail line's: once both lines' are listed,
    // the programme adds none.
    LineFacts* detail = p->detailLine == 0 ? nullptr : of(p->detailLine);
    const bool listed = title && title->wordsListed && (p->detailLine == 0 || (detail && detail->wordsListed));
    if (!listed) {
      for (const auto& w : p->words) AddKeyword(w.view());
      if (title) title->wordsListed = true;
      if (detail) detail->wordsListed = true;
    }
    if (!searchKeyword.empty()) p->MarkKeywordHit(searchKeyword);
    SkipProgram();
  }
  TakeProgramsAndClear(programBlocks_);
  for (auto& d : days_) d->ComputeSpan();
  return 1;
}

void CEpgTable::RetimeHourSlots() {
  for (auto& s : slots_) s->Retime();
}

void CEpgTable::Clear() {
  lastDay_ = nullptr;
  lastSlots_ = nullptr;
  days_.clear();
  slots_.clear();
  programBlocks_.clear();
  addedPrograms_.clear();
  ClearKeywords();
  ClearChannelTree();
  Texts().Clear();  // nothing points into it any more
}

CEpgProgram* CEpgTable::AddProgram(const CEpgScanRecord& record, std::unique_ptr<CEpgProgram> p) {
  addedPrograms_.push_back(std::move(p));
  return FileProgram(record, addedPrograms_.back().get());
}

CEpgProgram* CEpgTable::FileProgram(const CEpgScanRecord& record, CEpgProgram* p, std::size_t expected) {
  if (lastDay_ == nullptr || lastDay_->date != record.date) {
    auto at = std::find_if(days_.begin(), days_.end(), [&](const auto& d) { return d->date >= record.date; });
    if (at == days_.end() || (*at)->date != record.date) {
      at = days_.insert(at, std::make_unique<CEpgDay>());
      (*at)->date = record.date;
    }
    lastDay_ = at->get();
  }
  return lastDay_->AddProgram(record, p, expected);
}

void CEpgTable::PlaceInHourSlots(const std::string& date, const std::string& stationName, CEpgProgram* p) {
  if (lastSlots_ == nullptr || lastSlots_->date != date) {
    auto at = std::find_if(slots_.begin(), slots_.end(), [&](const auto& s) { return s->date >= date; });
    if (at == slots_.end() || (*at)->date != date) at = slots_.insert(at, std::make_unique<CEpgDaySlots>(date));
    lastSlots_ = at->get();
  }
  lastSlots_->Place(stationName, p);
}

const CEpgHourSlot* CEpgTable::GetFirstHourSlot(std::size_t dayIndex) const {
  return dayIndex < slots_.size() ? slots_[dayIndex]->GetFirstHourSlot() : nullptr;
}

void CEpgTable::MarkKeywordHits(const std::string& keyword) {
  for (auto& d : days_) d->MarkKeywordHits(keyword);
}

void CEpgTable::AddKeyword(std::string_view word) {
  // The list is public: an index that no longer matches it is made again.
  if (keywordIndex_.size() != keywords.size()) keywordIndex_ = {keywords.begin(), keywords.end()};
  if (keywordIndex_.find(word) != keywordIndex_.end()) return;
  keywordIndex_.emplace(word);
  keywords.emplace_back(word);
}

CEpgGenre CEpgTable::GetNextGenre(std::size_t& pos) const {
  if (pos == 0 || pos > genres.size()) {
    pos = 0;
    return {};
  }
  CEpgGenre g = genres[pos - 1];
  pos = pos < genres.size() ? pos + 1 : 0;
  return g;
}

std::vector<video::GuideChannelName> GuideChannelNames(const CEpgTable& table) {
  std::vector<video::GuideChannelName> names;
  if (const CEpgDay* day = table.GetDayAt(0))
    for (const auto& c : day->channels) names.push_back({c->name, c->numberText});
  return names;
}

}  // namespace guide
