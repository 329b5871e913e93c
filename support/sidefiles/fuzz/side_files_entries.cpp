/*
 * Runs arbitrary bytes through the side-file readers and checks what they yield. One entry parses
 * the bytes in memory, formats the record and parses that text again, so that two records can be
 * compared. The other stores the bytes as both side files of one recording and reads them back
 * through the exports. Both pass the records they read to the same field check.
 */
#include "support/sidefiles/fuzz/side_files_entries.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "include/mtmkmtv.h"
#include "platform/testing/fuzz_check.h"
#include "support/sidefiles/epg_text.h"

namespace sidefiles::fuzz {

namespace {

// strnlen stops at the field's size, so a field without a terminator gives length == size and
// fails the check instead of being read past its end.
std::string_view Field(const char* field, std::size_t size) {
  const std::size_t length = strnlen(field, size);
  TARVO_FUZZ_CHECK(length < size);  // every text field keeps its terminating zero
  return {field, length};
}

// The views returned by Field are dropped here; the calls are made for the terminator check inside
// it.
void CheckFields(const MtvEpgInfo2& r) {
  Field(r.info.title, sizeof r.info.title);
  Field(r.info.startTime, sizeof r.info.startTime);
  Field(r.info.endTime, sizeof r.info.endTime);
  Field(r.info.channelName, sizeof r.info.channelName);
  Field(r.adamsGenre, sizeof r.adamsGenre);
  TARVO_FUZZ_CHECK(r.info.channel >= 0 && r.info.quality >= 0 && r.info.quality <= 4);
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // O_TRUNC matters because the same two names are reused for each input: a short input must not
  // keep the tail of a longer one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  TARVO_FUZZ_CHECK(fd >= 0);
  TARVO_FUZZ_CHECK(::write(fd, data, size) == static_cast<ssize_t>(size));
  ::close(fd);
}

}  // namespace

void EpgText(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MtvEpgInfo2 first;
  std::memset(&first, 0, sizeof first);
  ParseEpgText(text, &first.info, first.adamsGenre);
  CheckFields(first);

  // A format that decides no quality of its own, so quality 0 stays 0.
  _FORMAT_INFO format;
  std::memset(&format, 0, sizeof format);
  format.streamKind = 2;
  MtvEpgInfo2 second;
  std::memset(&second, 0, sizeof second);
  ParseEpgText(FormatEpgText(first, format, "rec.MTV"), &second.info, second.adamsGenre);
  CheckFields(second);
  // Compares the text up to the terminator, so bytes behind it may differ.
  auto same = [](const char* a, const char* b, std::size_t n) { return Field(a, n) == Field(b, n); };
  TARVO_FUZZ_CHECK(same(first.info.title, second.info.title, sizeof first.info.title));
  TARVO_FUZZ_CHECK(same(first.info.startTime, second.info.startTime, sizeof first.info.startTime));
  TARVO_FUZZ_CHECK(same(first.info.endTime, second.info.endTime, sizeof first.info.endTime));
  TARVO_FUZZ_CHECK(same(first.info.channelName, second.info.channelName, sizeof first.info.channelName));
  TARVO_FUZZ_CHECK(same(first.adamsGenre, second.adamsGenre, sizeof first.adamsGenre));
  // For example, channel 70 is written as 06 and comes back as 6.
  TARVO_FUZZ_CHECK(second.info.channel == (first.info.channel & 63));  // the file keeps the channel's low 6 bits
  TARVO_FUZZ_CHECK(second.info.quality == first.info.quality);
}

void SideFiles(const std::uint8_t* data, std::size_t size) {
  const char* root = std::getenv("TARVO_MACHINE_ROOT");
  TARVO_FUZZ_CHECK(root != nullptr);
  // The recording itself is not created: the two exports called below use its name just to derive
  // the side files' names and do not probe it.
  const std::string recording = std::string(root) + "/rec.mpg";
  WriteBytes(std::string(root) + "/rec.MTV", data, size);
  WriteBytes(std::string(root) + "/rec.EPG", data, size);
  const int type = MTMKMTV_GetMtvType(recording.c_str());
  TARVO_FUZZ_CHECK(type >= 0 && type <= 3);
  MtvEpgInfo2 record;
  std::memset(&record, 0, sizeof record);
  const int read = MTMKMTV_ReadEpgFile2(recording.c_str(), &record);
  // Any non-empty text counts as read, even with no known line in it, while an empty file gives 0.
  if (size < 4096) TARVO_FUZZ_CHECK(read == (size > 0 ? 1 : 0));
  if (read) CheckFields(record);
}

}  // namespace sidefiles::fuzz
