// The programme table's objects: titles, programmes, the channels of one day, the days,
// and the iterator every user walks them with. Texts are UTF-8 (decoded from the CP932 of
// the EPG files); dates are "YYYYMMDD", times "HHMM" (hours may run past 23).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace guide {

using CWordList = std::vector<std::string>;

// While one lives, a title line met before on this thread is answered from memory instead
// of parsed and converted again: a week of programmes repeats most titles and detail lines.
// One lives for a table build; one made while another lives on the thread does nothing.
class CEpgTitleMemo {
 public:
  CEpgTitleMemo();
  ~CEpgTitleMemo();
  CEpgTitleMemo(const CEpgTitleMemo&) = delete;
  CEpgTitleMemo& operator=(const CEpgTitleMemo&) = delete;

  struct Lines;

 private:
  friend class CEpgTitle;
  Lines* lines_ = nullptr;
};

class CEpgTitle {
 public:
  std::uint32_t marks = 0;  // one bit per attribute mark of the title line
  std::string text;         // display text, marks expanded, tags removed
  CWordList words;          // keywords carried by the title's tags

  // Reads one CP932 line at `cursor` (the buffer ends with a zero byte at `end`): the line
  // feed becomes a zero byte and the cursor moves past it. Without a line feed the cursor
  // goes to `end`, the title is left as it was, and false is returned.
  // `room`: words still to be added after the line's (a programme's detail words), given room
  // with them so that adding them moves nothing.
  bool ParseLine(char*& cursor, char* end, std::size_t room = 0);
  // Appends a word unless an equal one is there already.
  void AddWordOnce(const std::string& word);
  void AddWordOnce(std::string&& word);

 private:
  void ParseTag(const char*& p, std::string& out);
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
  std::string detail;
  int hit = 0;  // 1 when a word equals the current search keyword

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
  // Files `p` (which outlives the day) under the record's channel, made when missing.
  CEpgProgram* AddProgram(const CEpgScanRecord& record, CEpgProgram* p);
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
