// The file side of the EPG data files: each file is decoded through MTDCEPG, then parsed.
#include "app/screens/guide/model/epg_files.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "epg/decoder/epg_decode.h"
#include "include/mtdcepg.h"
#include "platform/fs/files.h"
#include "platform/fs/host_file.h"
#include "platform/fs/paths.h"

namespace guide {

namespace {

struct FolderScope {
  explicit FolderScope(const std::string& f) : folder(f), host(plat::fs::ToHostPath(f)), held(host) {}
  std::string folder;  // system path without a trailing separator
  std::string host;
  plat::fs::HostFolder held;       // listed and read by its descriptor
  std::unique_ptr<char[]> buffer;  // the file read last (never zero-filled: only what was read is used)
  std::size_t length = 0;
  std::string plain;  // the file decoded last: one buffer for every file, not one each
  epg::EpgDecodeBuffers decode;
};
thread_local FolderScope* gScope = nullptr;

std::string_view WithoutSeparator(std::string_view folder) {
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
  return folder;
}

// The file's bytes by its name in the scope's held folder; false when it is not there so.
bool ReadInScope(FolderScope& scope, const std::string& path) {
  if (!scope.held.IsOpen()) return false;
  const std::string name = plat::fs::FileNameOf(path);
  if (WithoutSeparator(std::string_view(path).substr(0, path.size() - name.size())) != scope.folder) return false;
  // As the library reads: never more than the largest header and payload and one byte.
  constexpr std::size_t kMax = epg::kMaxEpgHeader + epg::kMaxEpgData + 1;
  if (!scope.buffer) scope.buffer.reset(new char[kMax]);
  const auto read = scope.held.ReadFile(name, scope.buffer.get(), kMax);
  if (!read) return false;
  scope.length = *read;
  return true;
}

}  // namespace

std::vector<std::string> ListEpgFolder(const std::string& folder) {
  if (gScope && gScope->held.IsOpen() && WithoutSeparator(folder) == gScope->folder)
    if (auto names = gScope->held.ListFiles()) {
      std::sort(names->begin(), names->end());  // a fixed order for names that differ in case only
      return std::move(*names);
    }
  std::vector<std::string> names;
  for (const auto& f : plat::fs::FindFiles(folder + "*"))
    if (!f.isDirectory) names.push_back(f.name);
  return names;
}

EpgFolderScope::EpgFolderScope(const std::string& folder) {
  auto* scope = new FolderScope(std::string(WithoutSeparator(folder)));
  delete gScope;
  gScope = scope;
}

EpgFolderScope::~EpgFolderScope() {
  delete gScope;
  gScope = nullptr;
}

bool DecodeEpgFileInto(const std::string& path, std::string& out) {
  if (gScope && ReadInScope(*gScope, path))
    return epg::DecodeEpgFile(std::string_view(gScope->buffer.get(), gScope->length), &out, gScope->decode);
  int length = 0;
  HGLOBAL h = MTDCGetEPGGlobal(path.c_str(), &length);
  if (h == nullptr) return false;
  const void* p = plat::GlobalLock(h);
  if (p != nullptr) {
    out.assign(static_cast<const char*>(p), static_cast<std::size_t>(length));
    plat::GlobalUnlock(h);
  }
  plat::GlobalFree(h);
  return p != nullptr;
}

std::optional<std::string> DecodeEpgFile(const std::string& path) {
  std::string data;
  if (!DecodeEpgFileInto(path, data)) return std::nullopt;
  return data;
}

namespace {

// Decodes a file into the scope's buffer (or one of its own) and hands it to `use`, null
// when it cannot be decoded.
template <class F>
void WithDecoded(const std::string& path, F use) {
  std::string own;
  std::string& buffer = gScope ? gScope->plain : own;
  use(DecodeEpgFileInto(path, buffer) ? &buffer : nullptr);
}

}  // namespace

void CEpgTimeTable::Load(const std::string& path) {
  pairs.clear();
  WithDecoded(path, [&](std::string* data) {
    if (data) Parse(*data);
  });
}

void CEpgDetailSet::Load(const std::string& path) {
  WithDecoded(path, [&](std::string* data) {
    std::string none;
    ParseInPlace(data ? *data : none);
  });
}

void ReadEpgChannelText(std::string& text, const std::string& path) {
  WithDecoded(path, [&](std::string* data) {
    if (data) text += ParseChannelText(*data);
  });
}

std::string GetStationKeyFromPath(const std::string& path) { return plat::fs::StemOf(path).substr(0, 4); }

CEpgChannelFile::CEpgChannelFile(const std::string& p, CEpgDetailSet& details, const std::string& channelText)
    : stationKey(GetStationKeyFromPath(p)), path(p) {
  WithDecoded(p, [&](std::string* data) { ParseTakingDetails(data, details, channelText); });
}

}  // namespace guide
