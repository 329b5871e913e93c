// Replays the fuzz targets' corpora (with anything the fuzzers found) through the parsers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/guide/model/fuzz/fuzz_entries.h"

namespace {

TEST(FuzzCorpus, ReplaysEveryInput) {
  using Entry = int (*)(const std::uint8_t*, std::size_t);
  // Each name is both the corpus subfolder and the label in a failure message, so it must match
  // the folder's name exactly.
  const std::pair<const char*, Entry> targets[] = {
      {"Decoder", guide::fuzz::Decoder},           {"TimeTable", guide::fuzz::TimeTable},
      {"Genres", guide::fuzz::Genres},             {"ProgrammeFile", guide::fuzz::ProgrammeFile},
      {"DetailFile", guide::fuzz::DetailFile},     {"ChannelText", guide::fuzz::ChannelText},
      {"ChannelTable", guide::fuzz::ChannelTable}};
  for (const auto& [name, entry] : targets) {
    const std::filesystem::path dir = std::filesystem::path(GUIDE_FUZZ_CORPUS) / name;
    // A missing folder ends the whole test here, and the targets after it are not replayed.
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(f.path(), std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      const std::string s = ss.str();
      // The entry's return value is not looked at: an input fails the test by crashing or aborting
      // the process.
      entry(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
      ++inputs;
    }
    // Without this an empty folder would pass having replayed nothing.
    EXPECT_GT(inputs, 0) << name;
  }
}

}  // namespace
