// The command line and the hand-off decision of a second start.
#include <gtest/gtest.h>

#include "app/common/app/start_request.h"

namespace shell {
namespace {

// A: to D: are drives; anything else is not.
UINT FakeDriveType(std::string_view root) {
  if (root.size() >= 2 && root[1] == ':' && std::toupper(static_cast<unsigned char>(root[0])) <= 'D') return 3;
  return 1;
}

struct LineCase {
  std::vector<std::string> args;  // after the program path
  int request, drive, record, dvdAudio, logon;
  const char* last;
};

TEST(CommandLineTest, Table) {
  const LineCase cases[] = {
      // The program path is a word too, its leading "/" taken off.
      {{}, -1, -1, 0, 0, 0, "opt/tarvo/TarvoFenView"},
      {{"TV"}, 0, -1, 0, 0, 0, "TV"},
      {{"/tv"}, 0, -1, 0, 0, 0, "tv"},
      {{"-Tv"}, 0, -1, 0, 0, 0, "Tv"},
      {{"EPG"}, 1, -1, 0, 0, 0, "EPG"},
      {{"dvd"}, 2, -1, 0, 0, 0, "dvd"},
      {{"CD"}, 2, -1, 0, 0, 0, "CD"},
      {{"FEN"}, 5, -1, 0, 0, 0, "FEN"},
      {{"-RING"}, 5, -1, 0, 0, 1, "RING"},
      {{"DVDA"}, -1, -1, 0, 1, 0, "DVDA"},
      {{"VCR"}, -1, -1, 0, 0, 0, "VCR"},
      // After "Record" every word first resets the request to 0.
      {{"Record", "DVD"}, 2, -1, 1, 0, 0, "DVD"},
      {{"Record", "DVD", "other"}, 0, -1, 1, 0, 0, "other"},
      {{"DVD", "Record"}, 0, -1, 1, 0, 0, "Record"},
      // A drive after "LIB" ends the line; lower case is taken upper.
      {{"LIB", "d:\\", "TV"}, 4, 'D', 0, 0, 0, "LIB"},
      {{"LIB"}, 4, -1, 0, 0, 0, "LIB"},
      // No drive: the word is read as a word and the drive stays as it was.
      {{"LIB", "X:\\", "EPG"}, 1, -1, 0, 0, 0, "EPG"},
      {{"LIB", "TV"}, 0, -1, 0, 0, 0, "TV"},
  };
  for (const LineCase& c : cases) {
    std::vector<std::string> args{"/opt/tarvo/TarvoFenView"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const StartRequest r = ReadCommandLine(args, FakeDriveType);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(r.screenRequest, c.request);
    EXPECT_EQ(r.libraryDrive, c.drive);
    EXPECT_EQ(r.recordSwitch, c.record);
    EXPECT_EQ(r.dvdAudio, c.dvdAudio);
    EXPECT_EQ(r.startedAtLogon, c.logon);
    EXPECT_EQ(r.lastSwitch, c.last);
  }
}

struct HandOffCase {
  ModelFlags model;
  std::vector<std::string> args;
  std::optional<HandOff> expected;
};

TEST(HandOffTest, ModelFlagsByArguments) {
  const ModelFlags tvOnly{true, false, false}, fenRing{true, true, true}, noTv{false, false, false},
      fenNoRing{true, true, false};
  const HandOffCase cases[] = {
      {fenRing, {}, HandOff{WM_APP_MODE_REQUEST, 5, 0}},
      {tvOnly, {}, std::nullopt},
      {fenNoRing, {}, std::nullopt},
      {tvOnly, {"TV"}, HandOff{WM_APP_MODE_REQUEST, 0, 0}},
      {noTv, {"TV"}, std::nullopt},
      {noTv, {"EPG"}, std::nullopt},
      {noTv, {"Record"}, HandOff{WM_APP_MODE_REQUEST, 0, 0}},
      {noTv, {"DVD"}, HandOff{WM_APP_MODE_REQUEST, 2, 0}},
      {tvOnly, {"DVDA"}, HandOff{WM_APP_DVD_AUDIO, 0, 0}},
      {tvOnly, {"FEN"}, std::nullopt},
      {fenRing, {"FEN"}, HandOff{WM_APP_MODE_REQUEST, 5, 0}},
      {tvOnly, {"RING"}, std::nullopt},
      {fenRing, {"RING"}, HandOff{WM_APP_MODE_REQUEST, 5, 1}},
      {tvOnly, {"LIB", "D:\\"}, HandOff{WM_APP_MODE_REQUEST, 4, 'D'}},
      {tvOnly, {"LIB"}, HandOff{WM_APP_MODE_REQUEST, 4, 0}},
      {tvOnly, {"nonsense"}, std::nullopt},
  };
  for (const HandOffCase& c : cases) {
    std::vector<std::string> args{"TarvoFenView"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(c.args) + " tv/fen/ring " + std::to_string(c.model.tv) +
                 std::to_string(c.model.fen) + std::to_string(c.model.ring));
    const auto got = DecideHandOff(ReadCommandLine(args, FakeDriveType), args.size() > 1, c.model);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->message, c.expected->message);
      EXPECT_EQ(got->wParam, c.expected->wParam);
      EXPECT_EQ(got->lParam, c.expected->lParam);
    }
  }
}

}  // namespace
}  // namespace shell
