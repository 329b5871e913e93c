// The user's channel table, "ChTable.dat", written by the channel set-up program and read by
// the main program, the EPG loader and the engine: 64-byte little-endian records (number,
// tuning key, CP932 name[32], current flag, the data service's station code, 16 reserved
// bytes), no header. Where it lies: the channel key's "Install Path".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace chtable {

inline constexpr std::size_t kChannelRecordSize = 64;
inline constexpr const char* kChannelKey = "Software\\MORVANE\\Vistrum\\Channel";

// The channel key's "Install Path" with a separator; "" when missing, empty or longer than a path.
std::string GetChannelFolder();
// GetChannelFolder() + "ChTable.dat"; "" without a folder.
std::string GetChannelTablePath();

// One record's bytes (the name taken as UTF-8 and stored as CP932, cut to its field).
std::string ChannelRecord(int number, int key, std::string_view name, int current, int extra);

struct ChannelTableEntry {
  std::string name;  // UTF-8
  int number = 0;
  int key = -1;   // tuning key; -1 unknown
  int extra = 0;  // the data service's station code (0 = none)
};

class CChannelTable {
 public:
  using Position = std::size_t;  // 1-based; 0 is no position

  int loaded = 0;         // 1 once a readable file was read to its end
  int currentNumber = 0;  // number of the last record marked current

  // Reads a file and appends its entries; a missing or unreadable file appends nothing.
  void Load(const std::string& path);
  // The same from the file's bytes.
  void LoadFromBytes(std::string_view bytes);

  Position Add(const ChannelTableEntry& e);
  Position GetHeadPosition() const { return entries_.empty() ? 0 : 1; }
  ChannelTableEntry GetNext(Position& pos) const;
  void UpdateEntry(Position pos, const ChannelTableEntry& e);
  std::size_t GetCount() const { return entries_.size(); }
  const std::vector<ChannelTableEntry>& Entries() const { return entries_; }

  // The number of the first entry whose name equals `name` byte for byte; 0 when none.
  int FindByName(const std::string& name) const;
  // The number of an engine channel: composite (high word 4) and S-video (5) inputs are
  // their own number; otherwise the first entry with that key, 0 when none.
  int NumberFromEngineChannel(int engineChannel) const;
  // The key of the first entry with the number's low 16 bits and a known key; -1 when none.
  int KeyFromNumber(int number) const;

 private:
  std::vector<ChannelTableEntry> entries_;
};

}  // namespace chtable
