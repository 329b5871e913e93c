// Loading the EPG data folder: which programme files count, in which order, and which are
// deleted.
#include <cstdlib>
#include <map>

#include "app/screens/guide/model/epg_folders.h"
#include "app/screens/guide/model/epg_table.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace guide {

namespace {

// The station key as a number; -1 when it is not four digits, so that it matches no
// channel (a zero station code means "none").
int StationCode(const std::string& key) {
  int v = 0;
  return key.size() == 4 && Digits(key, 0, 4, &v) ? v : -1;
}

// The first channel whose station code equals the key's or whose name equals `name`.
const chtable::ChannelTableEntry* MatchChannel(const chtable::CChannelTable& t, const std::string& key,
                                               const std::string& name) {
  const int code = StationCode(key);
  for (const auto& e : t.Entries())
    if ((code > 0 && e.extra == code) || (!name.empty() && e.name == name)) return &e;
  return nullptr;
}

}  // namespace

CEpgFileSet::CEpgFileSet() {
  const std::string folder = GetEpgDataFolder();
  if (folder.empty()) return;
  const auto found = plat::fs::FindFiles(folder + "*.tct");
  if (!found.empty()) timeTable.Load(folder + found.front().name);
}

void DeleteEpgFiles(const std::string& path) {
  const std::string folder = path.substr(0, path.size() - plat::fs::FileNameOf(path).size());
  const std::string base = plat::fs::StemOf(path) + ".";
  for (const auto& f : plat::fs::FindFiles(folder + "*"))
    if (!f.isDirectory && f.name.size() > base.size() && plat::EqualsNoCase(f.name.substr(0, base.size()), base))
      plat::fs::DeleteFile(folder + f.name);
}

int CEpgFileSet::LoadFolder(const std::string& folder) {
  if (folder.empty()) return 1;  // never the current directory
  const EpgFolderScope scope(folder);
  // The folder's files repeat most title and detail lines: each is parsed once, into the
  // set's texts.
  const CEpgTitleMemo titles(texts_);
  // One listing of the folder answers every file test (names without case; of names that
  // differ in case only, the listing's first).
  std::map<std::string, std::string> names;
  for (const std::string& name : ListEpgFolder(folder)) names.emplace(plat::ToUpperAscii(name), name);
  const auto find = [&](const std::string& name) {
    auto it = names.find(plat::ToUpperAscii(name));
    return it == names.end() ? std::string() : folder + it->second;
  };
  // The time table is the first ".tct" in name order without case.
  const std::string* tct = nullptr;
  for (const auto& [upper, name] : names)
    if (plat::fs::ExtensionOf(upper) == ".TCT" && (tct == nullptr || plat::CompareNoCase(name, *tct) < 0)) tct = &name;
  if (tct != nullptr) timeTable.Load(folder + *tct);
  if (const std::string kct = find("Kc000001.kct"); !kct.empty()) {
    if (auto data = DecodeEpgFile(kct)) genres = ParseGenres(*data);
  }
  for (const auto& [upper, name] : names) {
    if (plat::fs::ExtensionOf(upper) != ".EPT") continue;
    const std::string stem = plat::fs::StemOf(name);
    const std::string ep1 = find(stem + ".ep1");
    if (ep1.empty()) continue;  // kept for a later load
    CEpgDetailSet details;
    details.Load(ep1);
    std::string channelText;
    if (const std::string ep2 = find(stem + ".ep2"); !ep2.empty()) ReadEpgChannelText(channelText, ep2);
    Insert(folder + name, details, channelText);
  }
  return 1;
}

std::string CEpgFileSet::SortText(const std::string& path, const std::string& stationName) const {
  if (channels_ != nullptr)
    if (const auto* e = MatchChannel(*channels_, GetStationKeyFromPath(path), stationName))
      return NumberText(e->number);
  return stationName;
}

FileVerdict CEpgFileSet::IsStale(CEpgChannelFile& file) const {
  if (!file.readable) return FileVerdict::Skip;
  if (file.stationName.empty()) return FileVerdict::Reject;
  // Without the user's channel table no station can be judged unknown.
  if (!ChannelsUsable()) return FileVerdict::Skip;
  const auto* entry = MatchChannel(*channels_, file.stationKey, file.stationName);
  if (entry == nullptr) return FileVerdict::Reject;
  file.numberText = NumberText(entry->number);
  if (file.programs.empty()) return FileVerdict::Reject;

  int year, month, day;
  if (!Digits(file.date, 0, 4, &year) || !Digits(file.date, 4, 2, &month) || !Digits(file.date, 6, 2, &day))
    return FileVerdict::Skip;
  const unsigned t = file.programs.back().GetEndMinute(), h = t / 60;
  if (h > 23) ++day;
  if (!plat::IsValidDate(year, unsigned(month), unsigned(day))) {
    day = 1;
    if (!plat::IsValidDate(year, unsigned(++month), 1)) {
      ++year;
      month = 1;
    }
  }
  const SYSTEMTIME end = plat::MakeSystemTime(year, month, day, int(h % 24), int(t % 60), 0);
  const SYSTEMTIME now = plat::GetLocalTime();
  const bool current =
      plat::CompareSystemTime(now, end) < 0 && plat::CompareSystemTime(end, plat::AddDays(now, 30)) < 0;
  return current ? FileVerdict::Keep : FileVerdict::Reject;
}

// Reads the file into an empty node; false (and the file deleted when it is provably
// stale) when it is not accepted.
bool CEpgFileSet::ReadInto(CEpgChannelNode& node, const std::string& path, CEpgDetailSet& details,
                           const std::string& channelText, const std::string& sortText) {
  auto file = std::make_unique<CEpgChannelFile>(path, details, channelText);
  const FileVerdict v = IsStale(*file);
  if (v == FileVerdict::Reject) DeleteEpgFiles(path);
  if (v != FileVerdict::Keep) return false;
  if (node.numberText.empty()) {
    node.numberText = sortText;
    node.stationKey = file->stationKey;
    node.files = std::move(file);
    return true;
  }
  std::unique_ptr<CEpgChannelFile>* link = &node.files;
  while (*link && (*link)->date <= file->date) link = &(*link)->next;
  file->next = std::move(*link);
  *link = std::move(file);
  return true;
}

void CEpgFileSet::Insert(const std::string& path, CEpgDetailSet& details, const std::string& channelText) {
  const std::string s = SortText(path, details.stationName);
  // Every node before a held one sorts before it (the numbers are unique in the chain), so
  // the walk from the root would pass them all.
  std::unique_ptr<CEpgChannelNode>* link = &root_;
  if (lastLink_ != nullptr && *lastLink_ && !(*lastLink_)->numberText.empty() && (*lastLink_)->numberText <= s)
    link = lastLink_;
  for (;;) {
    lastLink_ = link;
    CEpgChannelNode& n = **link;
    if (n.numberText.empty()) {
      ReadInto(n, path, details, channelText, s);
      return;
    }
    if (n.numberText == s) {
      // A second station on a number already held.
      if (n.stationKey != GetStationKeyFromPath(path)) {
        if (ChannelsUsable()) DeleteEpgFiles(path);
      } else {
        ReadInto(n, path, details, channelText, s);
      }
      return;
    }
    if (n.numberText < s) {
      if (!n.next) n.next = std::make_unique<CEpgChannelNode>();
      link = &n.next;
      continue;
    }
    auto made = std::make_unique<CEpgChannelNode>();
    if (ReadInto(*made, path, details, channelText, s)) {
      made->next = std::move(*link);
      *link = std::move(made);
    }
    return;
  }
}

void CEpgFileSet::BeginProgramScan() {
  scan_ = root_.get();
  scan_->cursor = scan_->files.get();
  if (scan_->cursor) scan_->cursor->cursor = 0;
}

int CEpgFileSet::NextProgram() {
  while (scan_ != nullptr) {
    for (CEpgChannelFile* f = scan_->cursor; f; f = f->next.get()) {
      if (f != scan_->cursor) f->cursor = 0;
      scan_->cursor = f;
      if (f->cursor < f->programs.size()) return 1;
    }
    scan_ = scan_->next.get();
    if (scan_) {
      scan_->cursor = scan_->files.get();
      if (scan_->cursor) scan_->cursor->cursor = 0;
    }
  }
  return 0;
}

void CEpgFileSet::GetCurrentProgram(CEpgScanRecord& r) const {
  const CEpgChannelFile* f = scan_ ? scan_->cursor : nullptr;
  if (f == nullptr || f->cursor >= f->programs.size()) return;
  r.date = f->date;
  r.stationName = f->stationName;
  r.numberText = f->numberText;
  r.stationKey = f->stationKey;
  r.program = f->programs[f->cursor];
}

CEpgProgram* CEpgFileSet::CurrentProgramInPlace(CEpgScanRecord& r, std::size_t& filePrograms) {
  CEpgChannelFile* f = scan_ ? scan_->cursor : nullptr;
  if (f == nullptr || f->cursor >= f->programs.size()) return nullptr;
  filePrograms = f->programs.size();
  r.date = f->date;
  r.stationName = f->stationName;
  r.numberText = f->numberText;
  r.stationKey = f->stationKey;
  return &f->programs[f->cursor];
}

void CEpgFileSet::TakeProgramsAndClear(std::vector<std::vector<CEpgProgram>>& into) {
  for (CEpgChannelNode* n = root_.get(); n; n = n->next.get())
    for (CEpgChannelFile* f = n->files.get(); f; f = f->next.get())
      if (!f->programs.empty()) into.push_back(std::move(f->programs));
  ClearChannelTree();
}

void CEpgFileSet::SkipProgram() {
  if (scan_ && scan_->cursor) ++scan_->cursor->cursor;
}

void CEpgFileSet::ClearChannelTree() {
  // Unlink node by node: a long chain must not recurse through the destructors.
  for (auto n = std::move(root_); n;) n = std::move(n->next);
  root_ = std::make_unique<CEpgChannelNode>();
  scan_ = nullptr;
  lastLink_ = nullptr;
}

}  // namespace guide
