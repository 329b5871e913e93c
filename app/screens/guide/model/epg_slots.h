// The hour-slot layout of the programme grid: programme heights are split over the hours
// they cover, every hour grows to its tallest channel, and shorter cells are padded, so
// that each hour starts at the same height in every column.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/screens/guide/model/epg_program.h"

namespace guide {

// The height of a text wrapped to a width; the guide's real one draws with the Japanese
// font, tests use MonospaceMeasurer.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual int WrappedTextHeight(std::string_view utf8, int width, int textHeight) const = 0;
};

// Every character a cell of textHeight (ASCII half as wide); lines wrap at the width.
class MonospaceMeasurer : public ITextMeasurer {
 public:
  int WrappedTextHeight(std::string_view utf8, int width, int textHeight) const override;
};

// The guide's programme column width and text height for the font size setting (0, 1, 2).
struct GuideCellMetrics {
  int columnWidth = 176;
  int textHeight = 18;
};
GuideCellMetrics GuideMetricsForFontSize(int fontSize);

// Title height + 8; at least 19, at least 39 with a detail text.
std::uint32_t MeasureProgramHeight(const CEpgProgram& p, const ITextMeasurer& m, const GuideCellMetrics& metrics);
// The two steps of it: the title's wrapped height, and the cell height from that.
int WrappedTitleHeight(const CEpgProgram& p, const ITextMeasurer& m, const GuideCellMetrics& metrics);
std::uint32_t ProgramHeight(const CEpgProgram& p, int wrappedTitleHeight);

struct CEpgSlotEntry {
  std::uint32_t share = 0;
  std::uint32_t minutes = 0;
  CEpgProgram* program = nullptr;  // owned by the table
};

// A cell's entries in order. An hour holds a few programmes of a channel: they stay in the
// cell itself, no block of their own; a longer run moves to one.
class CEpgSlotEntries {
 public:
  CEpgSlotEntry* begin() { return data(); }
  CEpgSlotEntry* end() { return data() + size_; }
  const CEpgSlotEntry* begin() const { return data(); }
  const CEpgSlotEntry* end() const { return data() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  CEpgSlotEntry& front() { return *data(); }
  const CEpgSlotEntry& front() const { return *data(); }
  CEpgSlotEntry& operator[](std::size_t i) { return data()[i]; }
  const CEpgSlotEntry& operator[](std::size_t i) const { return data()[i]; }
  void push_back(const CEpgSlotEntry& e) {
    if (size_ < kInline) {
      inline_[size_++] = e;
      return;
    }
    if (more_.empty()) more_.assign(inline_.begin(), inline_.end());
    more_.push_back(e);
    ++size_;
  }

 private:
  static constexpr std::size_t kInline = 4;
  // Once moved to `more_`, the entries stay there.
  CEpgSlotEntry* data() { return more_.empty() ? inline_.data() : more_.data(); }
  const CEpgSlotEntry* data() const { return more_.empty() ? inline_.data() : more_.data(); }
  std::array<CEpgSlotEntry, kInline> inline_{};
  std::vector<CEpgSlotEntry> more_;
  std::size_t size_ = 0;
};

struct CEpgSlotCell {
  std::string_view stationName;  // the day slots' own copy of the name: not one a cell
  CEpgSlotEntries entries;
  std::uint32_t Total() const;
  // Grows the first entry that is not full by what the cell lacks of h; the new total.
  std::uint32_t Pad(std::uint32_t h);
};

class CEpgHourSlot {
 public:
  explicit CEpgHourSlot(std::uint32_t start) : start_(start) {}
  std::uint32_t GetStart() const { return start_; }
  std::uint32_t GetHeight() const { return height_; }
  const CEpgHourSlot* GetNext() const { return next_.get(); }
  const std::vector<CEpgSlotCell>& Cells() const { return cells_; }
  std::uint32_t GetTotalHeight() const;
  std::uint32_t GetEndMinute() const;
  // Heights of the slots before the first one with a cell of that station (the whole
  // chain's height when none has one).
  std::uint32_t GetChannelOffset(std::string_view stationName) const;

 private:
  friend class CEpgDaySlots;
  static constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
  CEpgHourSlot* NextHour();
  // `id` is the station's number in the day's slots (kNoId when not known).
  // `stationName` outlives the slot (the day slots' copy of it).
  void Place(std::string_view stationName, std::uint32_t id, CEpgProgram* p);
  CEpgSlotCell& CellFor(std::string_view stationName, std::uint32_t id);
  std::vector<CEpgSlotCell> cells_;  // held in place: no allocation a cell
  // The cell of each station id (-1: none yet), and how many cells have an id: while every
  // cell has one, a station without an entry has no cell and the names need no search.
  std::vector<std::int32_t> cellOf_;
  std::size_t cellsWithId_ = 0;
  std::uint32_t start_;
  std::uint32_t height_ = 24;
  std::unique_ptr<CEpgHourSlot> next_;
};

class CEpgDaySlots {
 public:
  explicit CEpgDaySlots(std::string date) : date(std::move(date)) {}
  std::string date;
  std::vector<std::pair<CEpgProgram*, std::string>> allDay;

  const CEpgHourSlot* GetFirstHourSlot() const { return first_.get(); }
  void Place(const std::string& stationName, CEpgProgram* p);
  void Retime();

 private:
  // Sets lastStation_ to the map's copy of the name too.
  std::uint32_t StationId(const std::string& stationName);
  std::unique_ptr<CEpgHourSlot> first_;
  // A number per station name for the hour slots' cell lookup; the last name asked for
  // answers a channel's run of programmes without hashing.
  // The names are the cells' too: a map's keys stay in place as it grows.
  std::unordered_map<std::string, std::uint32_t> stationIds_;
  std::string_view lastStation_;
  std::uint32_t lastId_ = CEpgHourSlot::kNoId;
  // Where the last placement began: the chain from the first slot to it has no gap, so a
  // later programme starts its walk there instead of at the first slot.
  CEpgHourSlot* hint_ = nullptr;
};

}  // namespace guide
