/*
 * Works out a medium's state from the drive table and the drive's folder, anew at each ReadMedium
 * call. The Medium returned is a snapshot that WriteMedium and FreeBlocks rely on; WriteMedium
 * updates the state file but not the snapshot, so callers must read again.
 */
#include "outside/avdeck/medium.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fs/drives.h"

namespace avdeck {
namespace {
constexpr const char* kStateFile = ".avdeck-medium";
// Indexed by MediumState for both reading and writing, so the order must match the enum.
constexpr const char* kNames[] = {"", "", "", "formatted", "recorded", "finalized"};
}  // namespace

Medium ReadMedium(int drive) {
  Medium m;
  if (drive < 0 || drive >= 26) return m;
  auto info = plat::fs::GetDrive(char('A' + drive));
  if (!info || info->kind != plat::fs::DriveKind::Optical || !info->mediaPresent) return m;
  m.letter = info->letter;
  m.root = info->hostFolder;
  if (info->readOnly) {
    m.state = MediumState::kPressed;
    return m;
  }
  std::error_code ec;
  std::ifstream in(m.root + "/" + kStateFile);
  std::string word;
  if (in >> word >> m.type) {
    for (int s = 3; s <= 5; ++s)
      if (word == kNames[s]) m.state = MediumState(s);
    if (m.state != MediumState::kNone) return m;
  }
  // An unknown word may have come with a parsed type, so that is dropped; the state file itself
  // then makes the folder kForeign.
  m.type = 0;
  m.state = std::filesystem::is_empty(m.root, ec) || ec ? MediumState::kBlank : MediumState::kForeign;
  return m;
}

bool WriteMedium(const Medium& m, MediumState state, int type) {
  if (m.root.empty() || state < MediumState::kFormatted || state > MediumState::kFinalized ||
      m.state == MediumState::kPressed)
    return false;
  std::ofstream out(m.root + "/" + kStateFile, std::ios::trunc);
  out << kNames[int(state)] << ' ' << type << '\n';
  // Flushing here lets buffered write errors reach the result.
  return bool(out.flush());
}

DWORD FreeBlocks(const Medium& m) {
  if (m.state == MediumState::kNone || m.state == MediumState::kFinalized || m.state == MediumState::kPressed) return 0;
  // Counted in whole blocks per file: 2049 bytes take 2, and the state file takes 1.
  std::uint64_t used = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(m.root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) used += (it->file_size(ec) + 2047) / 2048;
  // The test keeps the unsigned subtraction from wrapping.
  return used >= kMediumBlocks ? 0 : DWORD(kMediumBlocks - used);
}

bool EjectMedium(int drive) {
  auto info = plat::fs::GetDrive(char('A' + drive));
  if (!info || info->kind != plat::fs::DriveKind::Optical) return false;
  return plat::fs::SetDriveMedia(info->letter, false);
}

}  // namespace avdeck
