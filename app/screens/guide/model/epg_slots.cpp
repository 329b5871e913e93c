/*
 * Lays out one day of the guide as a chain of hour slots, each holding cells by station. A
 * programme's height, measured from its wrapped title, must be set before CEpgDaySlots::Place,
 * which finds or makes the slot of its starting hour; CEpgHourSlot::Place then splits the height
 * over the hours covered. Retime comes after the last Place: it evens out the cells of each slot,
 * and only then places the all-day fillers, which need the finished slot heights.
 */
#include "app/screens/guide/model/epg_slots.h"

#include <cstdio>

namespace guide {

int MonospaceMeasurer::WrappedTextHeight(std::string_view s, int width, int textHeight) const {
  int lines = 1, x = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
    if (c == '\n') {
      ++lines;
      x = 0;
      continue;
    }
    const int w = c < 0x80 ? textHeight / 2 : textHeight;
    // With width 123 and textHeight 14, eight full-width characters take 112 and a ninth would
    // reach 126, so it starts a new line. The x > 0 test keeps a character wider than the column
    // from leaving an empty line before it.
    if (x + w > width && x > 0) {
      ++lines;
      x = 0;
    }
    x += w;
  }
  return lines * textHeight;
}

GuideCellMetrics GuideMetricsForFontSize(int fontSize) {
  switch (fontSize) {
    case 1: return {150, 14};
    case 2: return {132, 12};
    default: return {176, 18};
  }
}

int WrappedTitleHeight(const CEpgProgram& p, const ITextMeasurer& m, const GuideCellMetrics& metrics) {
  return m.WrappedTextHeight(p.text, metrics.columnWidth - 27, metrics.textHeight);
}

std::uint32_t ProgramHeight(const CEpgProgram& p, int wrappedTitleHeight) {
  const int h = wrappedTitleHeight + 8;
  // One 18-pixel title line gives 26, raised to 39 when there is a detail; two lines give 44 and
  // stand as they are.
  const int least = p.detail.empty() ? 19 : 39;
  return static_cast<std::uint32_t>(h < least ? least : h);
}

std::uint32_t MeasureProgramHeight(const CEpgProgram& p, const ITextMeasurer& m, const GuideCellMetrics& metrics) {
  return ProgramHeight(p, WrappedTitleHeight(p, m, metrics));
}

std::uint32_t CEpgSlotCell::Total() const {
  std::uint32_t t = 0;
  for (const auto& e : entries) t += e.share;
  return t;
}

std::uint32_t CEpgSlotCell::Pad(std::uint32_t h) {
  const std::uint32_t t = Total();
  if (t >= h || entries.empty()) return t;
  const auto full = [h](const CEpgSlotEntry& e) {
    // The constant is 1/60 in single precision; the comparison is done in double.
    return double(e.share) / double(e.minutes) > double(h) * double(e.minutes) * double(0.016666668f);
  };
  CEpgSlotEntry* grow = &entries.front();
  for (auto& e : entries)
    if (!full(e)) {
      grow = &e;
      break;
    }
  // The programme's own height grows by the same amount as its share here, or the two would drift
  // apart.
  grow->share += h - t;
  grow->program->height += h - t;
  return h;
}

std::uint32_t CEpgHourSlot::GetTotalHeight() const {
  std::uint32_t t = 0;
  for (const CEpgHourSlot* s = this; s; s = s->next_.get()) t += s->height_;
  return t;
}

std::uint32_t CEpgHourSlot::GetEndMinute() const {
  const CEpgHourSlot* s = this;
  while (s->next_) s = s->next_.get();
  return s->start_ + 60;
}

// Adds up the slots before the first one with a cell for the station; a station with no cell gets
// the full height of the chain.
std::uint32_t CEpgHourSlot::GetChannelOffset(std::string_view stationName) const {
  std::uint32_t offset = 0;
  for (const CEpgHourSlot* s = this; s; s = s->next_.get()) {
    for (const auto& c : s->cells_)
      if (c.stationName == stationName) return offset;
    offset += s->height_;
  }
  return offset;
}

CEpgSlotCell& CEpgHourSlot::CellFor(std::string_view stationName, std::uint32_t id) {
  if (id != kNoId && id < cellOf_.size() && cellOf_[id] >= 0) return cells_[std::size_t(cellOf_[id])];
  // From the back: the channel being placed is usually the last one to get a cell.
  std::size_t at = cells_.size();
  // When all cells have an id, a station whose id is not mapped cannot have a cell yet, so the
  // search by name is skipped.
  if (id == kNoId || cellsWithId_ != cells_.size())
    for (std::size_t i = cells_.size(); i-- > 0;)
      if (cells_[i].stationName == stationName) {
        at = i;
        break;
      }
  if (at == cells_.size()) {
    cells_.emplace_back();
    cells_.back().stationName = stationName;
  }
  if (id != kNoId) {
    if (id >= cellOf_.size()) cellOf_.resize(id + 1, -1);
    cellOf_[id] = std::int32_t(at);
    ++cellsWithId_;
  }
  return cells_[at];
}

// The slot of the following hour, inserted when missing.
CEpgHourSlot* CEpgHourSlot::NextHour() {
  if (!next_ || next_->start_ != start_ + 60) {
    auto made = std::make_unique<CEpgHourSlot>(start_ + 60);
    // The next hour has the stations of this one, mostly.
    made->cells_.reserve(cells_.size());
    made->cellOf_.reserve(cellOf_.size());
    // The old next slot moves behind the new one: between 1200 and 1320 this inserts 1260 and
    // keeps 1320 linked.
    made->next_ = std::move(next_);
    next_ = std::move(made);
  }
  return next_.get();
}

void CEpgHourSlot::Place(std::string_view stationName, std::uint32_t id, CEpgProgram* p) {
  // Unsigned 32-bit with truncating division, as the layout has always been computed.
  const std::uint32_t s = p->GetStartMinute(), e = p->GetEndMinute(), d = e - s, h = p->height;
  // Programme 1330-1510 with height 50 has s = 810, e = 910, d = 100: slot 780 gets 50 * 30 / 100
  // = 15, slot 840 gets 50 - 40 * 50 / 100 = 30, and slot 900 gets 50 - 90 * 50 / 100 = 5. S - s
  // wraps below zero in the first slot, but adding 60 brings it back.
  for (CEpgHourSlot* slot = this;;) {
    const std::uint32_t S = slot->start_;
    const auto add = [&](std::uint32_t share, std::uint32_t minutes) {
      slot->CellFor(stationName, id).entries.push_back({share, minutes, p});
    };
    if (S <= s && s < S + 60) {
      if (e <= S + 60) return add(h, d);
      add(h * (S - s + 60) / d, S - s + 60);
    } else if (s < S) {
      if (e <= S + 60) return add(h - (S - s) * h / d, e - S);
      add(h - (d - 60) * h / d, 60);
    }
    slot = slot->NextHour();
  }
}

void CEpgDaySlots::Place(const std::string& stationName, CEpgProgram* p) {
  if (p->allDay) {
    allDay.emplace_back(p, stationName);
    return;
  }
  const std::uint32_t s = p->GetStartMinute(), h0 = s - s % 60;
  if (!first_) {
    first_ = std::make_unique<CEpgHourSlot>(h0);
  } else if (h0 < first_->start_) {
    auto made = std::make_unique<CEpgHourSlot>(h0);
    made->next_ = std::move(first_);
    first_ = std::move(made);
  }
  // The walk to the programme's hour fills the gaps it crosses, as a walk from the first
  // slot would: the slots before the hint have none.
  CEpgHourSlot* slot = hint_ != nullptr && hint_->start_ <= h0 ? hint_ : first_.get();
  while (slot->start_ != h0) slot = slot->NextHour();
  hint_ = slot;
  // StationId also sets `lastStation_`, so it has to run before the call that passes it.
  const std::uint32_t id = StationId(stationName);
  slot->Place(lastStation_, id, p);
}

std::uint32_t CEpgDaySlots::StationId(const std::string& stationName) {
  if (lastId_ == CEpgHourSlot::kNoId || stationName != lastStation_) {
    const auto it = stationIds_.emplace(stationName, std::uint32_t(stationIds_.size())).first;
    lastId_ = it->second;
    lastStation_ = it->first;
  }
  return lastId_;
}

void CEpgDaySlots::Retime() {
  // Without a timed programme there is no slot to take times from, so the fillers keep their
  // start, end and height.
  if (!first_) return;
  for (CEpgHourSlot* slot = first_.get(); slot; slot = slot->next_.get()) {
    for (std::size_t i = 0; i < slot->cells_.size(); ++i) {
      const std::uint32_t t = slot->cells_[i].Pad(slot->height_);
      if (t != slot->height_) {
        slot->height_ = t;
        // Wraps to 0 with the loop's ++i. For cells of 30, 50 and 40 in a slot of 30, the second
        // raises the slot to 50, and the restart pads the first by 20 and the third by 10.
        i = std::size_t(-1);  // every cell again, against the new height
      }
    }
  }
  const auto hhmm = [](std::uint32_t m) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u%02u", m / 60, m % 60);
    return std::string(buf);
  };
  for (auto& [p, station] : allDay) {
    p->start = hhmm(first_->start_);
    p->end = hhmm(first_->GetEndMinute());
    p->height = first_->GetTotalHeight();
    const std::uint32_t id = StationId(station);
    first_->Place(lastStation_, id, p);
  }
}

}  // namespace guide
