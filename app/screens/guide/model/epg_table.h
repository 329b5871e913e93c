// The programme table: the files of the EPG data folder (CEpgFileSet) read into days of
// channels of programmes (CEpgTable), with the hour-slot layout of every day.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/screens/guide/model/epg_files.h"
#include "app/screens/guide/model/epg_program.h"
#include "app/screens/guide/model/epg_slots.h"
#include "app/screens/guide/model/guide_names.h"

namespace guide {

struct CEpgChannelNode {
  std::string numberText;  // sort key; empty while the node is empty
  std::string stationKey;
  std::unique_ptr<CEpgChannelFile> files;  // ascending by date
  CEpgChannelFile* cursor = nullptr;
  std::unique_ptr<CEpgChannelNode> next;  // ascending by number text
};

// What the stale test decided for one programme file.
enum class FileVerdict {
  Keep,
  Reject,  // delete it with every file of its base name
  Skip,    // not used, but left on disk: it could not be read or could not be judged
};

class CEpgFileSet {
 public:
  // Reads the time table of the EPG data folder named by the settings (if any).
  CEpgFileSet();
  virtual ~CEpgFileSet() = default;

  // The user's channel table the files are matched against (not owned). Without one, or
  // with an empty one, no file is accepted and none is deleted.
  void SetChannelTable(const chtable::CChannelTable* channels) { channels_ = channels; }

  // Reads a folder (ending with a separator) into the channel tree. Always 1.
  int LoadFolder(const std::string& folder);
  void BeginProgramScan();
  int NextProgram();
  void GetCurrentProgram(CEpgScanRecord& record) const;
  void SkipProgram();
  void ClearChannelTree();
  const CEpgChannelNode& Root() const { return *root_; }

  FileVerdict IsStale(CEpgChannelFile& file) const;

  CEpgTimeTable timeTable;
  std::vector<CEpgGenre> genres;

 protected:
  // GetCurrentProgram for a build that consumes the scan: the programme stays where its file
  // holds it (the record's strings are reused, its programme is left alone).
  // `filePrograms`: set to the number of programmes of the current programme's file.
  CEpgProgram* CurrentProgramInPlace(CEpgScanRecord& record, std::size_t& filePrograms);
  // Moves the programmes of every file into `into` (each file's as one block, so they keep
  // their addresses), then clears the channel tree.
  void TakeProgramsAndClear(std::vector<std::vector<CEpgProgram>>& into);
  // The texts of the programmes read, which point into it; cleared with them.
  CEpgTextPool& Texts() { return texts_; }

 private:
  // Both take from `details` what the programmes use (a set read for this one file).
  void Insert(const std::string& path, CEpgDetailSet& details, const std::string& channelText);
  bool ReadInto(CEpgChannelNode& node, const std::string& path, CEpgDetailSet& details,
                const std::string& channelText, const std::string& sortText);
  std::string SortText(const std::string& path, const std::string& stationName) const;
  bool ChannelsUsable() const { return channels_ != nullptr && channels_->GetCount() > 0; }

  const chtable::CChannelTable* channels_ = nullptr;
  CEpgTextPool texts_;  // before the files: they point into it
  std::unique_ptr<CEpgChannelNode> root_ = std::make_unique<CEpgChannelNode>();
  CEpgChannelNode* scan_ = nullptr;
  // The link to the node the last insert stopped at: the folder lists a channel's files one
  // after the other, mostly in number order, so an insert starts there when it may.
  std::unique_ptr<CEpgChannelNode>* lastLink_ = nullptr;
};

// Deletes every file of `path`'s folder whose name is its base name + "." + anything
// (without case); failures are ignored.
void DeleteEpgFiles(const std::string& path);

class CEpgTable : public CEpgFileSet {
 public:
  CEpgTable() = default;
  ~CEpgTable() override { Clear(); }

  // The measurer and metrics of the grid cells (a monospace measurer until one is set).
  void SetMeasurer(const ITextMeasurer* m, GuideCellMetrics metrics) {
    measurer_ = m;
    metrics_ = metrics;
  }

  // Builds from the folder named by the settings; nothing (0) when no folder is set.
  int Build();
  // Builds from a folder ending with a separator.
  int BuildFolder(const std::string& folder);
  void RetimeHourSlots();
  void Clear();

  std::size_t GetDayCount() const { return days_.size(); }
  CEpgDay* GetDayAt(std::size_t i) const { return i < days_.size() ? days_[i].get() : nullptr; }
  std::string GetDayDate(std::size_t i) const { return i < days_.size() ? days_[i]->date : std::string(); }
  // The table keeps the programme.
  CEpgProgram* AddProgram(const CEpgScanRecord& record, std::unique_ptr<CEpgProgram> p);
  void PlaceInHourSlots(const std::string& date, const std::string& stationName, CEpgProgram* p);
  const CEpgHourSlot* GetFirstHourSlot(std::size_t dayIndex) const;
  const CEpgDaySlots* GetDaySlots(std::size_t i) const { return i < slots_.size() ? slots_[i].get() : nullptr; }

  void MarkKeywordHits(const std::string& keyword);
  void AddKeyword(std::string_view word);
  void ClearKeywords() {
    keywords.clear();
    keywordIndex_.clear();
  }
  std::size_t GetFirstGenrePosition() const { return genres.empty() ? 0 : 1; }
  CEpgGenre GetNextGenre(std::size_t& pos) const;

  CWordList keywords;
  std::string searchKeyword;

 private:
  CEpgProgram* FileProgram(const CEpgScanRecord& record, CEpgProgram* p, std::size_t expected = 0);

  struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // The words of `keywords`, for AddKeyword.
  std::unordered_set<std::string, WordHash, std::equal_to<>> keywordIndex_;
  // The programmes of the days: a build's as its files held them, one block a file (no
  // allocation a programme); those added one by one beside them.
  std::vector<std::vector<CEpgProgram>> programBlocks_;
  std::vector<std::unique_ptr<CEpgProgram>> addedPrograms_;
  std::vector<std::unique_ptr<CEpgDay>> days_;
  std::vector<std::unique_ptr<CEpgDaySlots>> slots_;
  // The day and the day's slots the last programme went to: a channel's programmes of one
  // file come one after the other.
  CEpgDay* lastDay_ = nullptr;
  CEpgDaySlots* lastSlots_ = nullptr;
  const ITextMeasurer* measurer_ = nullptr;
  GuideCellMetrics metrics_;
};

// The names and number texts of the channels of the table's first day, for the channel
// table's name refresh.
std::vector<video::GuideChannelName> GuideChannelNames(const CEpgTable& table);

}  // namespace guide
