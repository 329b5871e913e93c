/*
 * Reads fixed-size binary channel records into a list and looks entries up by name, key or number.
 * Positions count from 1, and 0 marks the end of a walk. Lookups scan in list order, so the first
 * match wins.
 */
#include "outside/chtable/channel_table.h"

#include <cstdint>
#include <cstring>

#include "platform/base/text.h"

namespace chtable {

namespace {

int Int32At(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  // Little-endian: bytes 01 02 00 00 give 513. The unsigned cast prevents sign extension.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + std::size_t(i)]);
  return static_cast<int>(v);
}

}  // namespace

void CChannelTable::LoadFromBytes(std::string_view bytes) {
  // Appends to the entries already held; an incomplete record at the end is ignored.
  for (std::size_t at = 0; at + kChannelRecordSize <= bytes.size(); at += kChannelRecordSize) {
    std::string_view rec = bytes.substr(at, kChannelRecordSize);
    ChannelTableEntry e;
    e.key = Int32At(rec, 4);
    if (e.key == -1) continue;
    e.number = Int32At(rec, 0);
    e.extra = Int32At(rec, 44);
    // The name field holds at most 32 bytes, whether or not it ends with a zero.
    e.name = plat::LoadCp932Field(rec.data() + 8, 32);
    if (Int32At(rec, 40) == 1) currentNumber = e.number;
    entries_.push_back(std::move(e));
  }
  loaded = 1;
}

CChannelTable::Position CChannelTable::Add(const ChannelTableEntry& e) {
  entries_.push_back(e);
  return entries_.size();
}

ChannelTableEntry CChannelTable::GetNext(Position& pos) const {
  if (pos == 0 || pos > entries_.size()) {
    pos = 0;
    return {};
  }
  ChannelTableEntry e = entries_[pos - 1];
  // With two entries, pos goes 1, 2, 0.
  pos = pos < entries_.size() ? pos + 1 : 0;
  return e;
}

void CChannelTable::UpdateEntry(Position pos, const ChannelTableEntry& e) {
  if (pos >= 1 && pos <= entries_.size()) entries_[pos - 1] = e;
}

int CChannelTable::FindByName(const std::string& name) const {
  for (const auto& e : entries_)
    if (e.name == name) return e.number;
  return 0;
}

int CChannelTable::NumberFromEngineChannel(int engineChannel) const {
  const unsigned high = (static_cast<unsigned>(engineChannel) >> 16) & 0xFFFF;
  // These values are returned unchanged, without a lookup.
  if (high == 4 || high == 5) return engineChannel;
  for (const auto& e : entries_)
    if (e.key == engineChannel) return e.number;
  return 0;
}

int CChannelTable::KeyFromNumber(int number) const {
  for (const auto& e : entries_)
    if ((e.number & 0xFFFF) == (number & 0xFFFF) && e.key != -1) return e.key;
  return -1;
}

}  // namespace chtable
