/*
 * Writes fuzz input out as up to three entry files, loads them with the schedule's own folder
 * reader and checks each record that comes back. It needs the machine root in the environment.
 */
#include "power/schedule/fuzz/entry_files_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/fuzz_check.h"
#include "power/schedule/schedule_record.h"

namespace wakeup::fuzz {

namespace {

constexpr std::size_t kMaxFiles = 3;

}  // namespace

void EntryFiles(const std::uint8_t* data, std::size_t size) {
  const char* root = std::getenv("TARVO_MACHINE_ROOT");
  TARVO_FUZZ_CHECK(root != nullptr);
  const std::string folder = std::string(root) + "/wkm/";
  std::error_code ec;
  // Files left by an earlier input would be loaded with this one's and make a finding hard to
  // repeat.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  for (std::size_t i = 0; i * kRecordSize < size && i < kMaxFiles; ++i) {
    const std::size_t at = i * kRecordSize;
    // The last file takes all that remains and may exceed a record: 13000 bytes give 4096, 4096
    // and 4808.
    const std::size_t length = i + 1 == kMaxFiles ? size - at : std::min(kRecordSize, size - at);
    const std::string name = folder + "entry" + std::to_string(i) + kFileSuffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    TARVO_FUZZ_CHECK(fd >= 0);
    TARVO_FUZZ_CHECK(::write(fd, data + at, length) == static_cast<ssize_t>(length));
    ::close(fd);
  }

  const SYSTEMTIME now{2026, 12, 4, 17, 9, 30, 0, 0};
  const std::vector<Record> loaded = EntryFolder(folder).Load(now);
  TARVO_FUZZ_CHECK(loaded.size() <= kMaxFiles);
  for (const Record& r : loaded) {
    TARVO_FUZZ_CHECK(r.bytes[kMarkAt] != 0 || (r.Int(kKindAt) != 1 && r.Int(kKindAt) != 8));
    const int repeat = r.Int(kRepeatAt);
    // A start that is no valid time cannot be compared and is exempt.
    if (repeat >= kDaily && repeat <= kWeekends && plat::IsValidSystemTime(r.start()))
      TARVO_FUZZ_CHECK(plat::CompareSystemTime(r.start(), now) >= 0);
  }
}

}  // namespace wakeup::fuzz
