/*
 * Runs fuzz input through the readers of disc data and checks what they promise. Information file
 * bytes that pass the check go into a scratch disc folder, which the navigation library's reader
 * then opens; pack bytes only go through ReadPack.
 */
#include "outside/WinDVDX/fuzz/disc_entries.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <vector>

#include "outside/WinDVDX/ifo_check.h"
#include "outside/WinDVDX/pack_reader.h"
#include "platform/base/machine_root.h"
#include "platform/testing/fuzz_check.h"

namespace windvdx::fuzz {

namespace {
void Quiet(void*, dvd_logger_level_t, const char*, va_list) {}
}  // namespace

void InfoFile(const std::uint8_t* data, std::size_t size) {
  // The heap copy lets a memory checker see a read one byte past the input.
  std::vector<std::uint8_t> bytes(data, data + size);  // exactly as long as the input
  InfoSummary s;
  if (!CheckInfoFile(bytes.data(), bytes.size(), &s).empty()) return;
  for (const TitleEntry& t : s.titles) {
    TARVO_FUZZ_CHECK(s.isManager);
    TARVO_FUZZ_CHECK(t.titleSet >= 1 && t.titleSet <= s.titleSets && t.setTitle >= 1);
  }

  namespace fs = std::filesystem;
  const fs::path disc = fs::path(plat::MachineRoot()) / "fuzz-disc";
  const fs::path videoTs = disc / "VIDEO_TS";
  std::error_code ec;
  // Clears the last input's file, so the library finds just this one.
  fs::remove_all(disc, ec);
  fs::create_directories(videoTs, ec);
  // Title 0 makes ifoOpen read VIDEO_TS.IFO, and 1 makes it read VTS_01_0.IFO.
  const int title = s.isManager ? 0 : 1;
  {
    std::ofstream out(videoTs / (title ? "VTS_01_0.IFO" : "VIDEO_TS.IFO"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  const dvd_logger_cb quiet{Quiet};
  dvd_reader_t* dvd = DVDOpen2(nullptr, &quiet, disc.string().c_str());
  TARVO_FUZZ_CHECK(dvd != nullptr);
  // A null handle is accepted: the library may refuse the file, but must not fault.
  if (ifo_handle_t* ifo = ifoOpen(dvd, title)) ifoClose(ifo);
  DVDClose(dvd);
}

void Pack(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> pack(data, data + size);
  for (const PesPayload& p : ReadPack(pack.data(), pack.size())) {
    TARVO_FUZZ_CHECK(p.streamId == 0xE0 || p.streamId == 0xBD);
    TARVO_FUZZ_CHECK(p.size > 0 && p.data >= pack.data() && p.data + p.size <= pack.data() + pack.size());
  }
}

}  // namespace windvdx::fuzz
