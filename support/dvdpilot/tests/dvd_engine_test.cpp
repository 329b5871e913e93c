/*
 * Checks the engine's pure mapping functions, its choice of a drive and the answers of the base
 * engine class, all without a disc or a control. The mappings are run in both directions over
 * their whole tables, and the drive test builds up a drive table step by step under a temporary
 * machine root.
 */
#include "support/dvdpilot/dvd_engine.h"

#include <gtest/gtest.h>

#include "platform/fs/drives.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

TEST(DvdEngineMappings, AudioOutputRoundTrip) {
  // What reading back gives for each output set; 4 writes nothing (and reads as stereo here).
  const int back[17] = {0, 1, 2, 3, 1, 5, 6, 7, 8, 9, 3, 0, 0, 13, 14, 15, 16};
  for (int out = 1; out <= 16; ++out) {
    dvd::AudioProperties p = dvd::AudioPropertiesOf(out);
    if (!p.set) {
      EXPECT_EQ(out, 4);
      continue;
    }
    // The way back is not one to one: 10 reads as 3, and 11 and 12 read as 0. 13 is expected as 1,
    // ahead of its table entry, and entry 4 counts only if 4 comes with set.
    EXPECT_EQ(dvd::AudioOutputOf(p.mode, p.channel, p.mix), out == 13 ? 1 : back[out]) << out;
  }
  EXPECT_EQ(dvd::AudioOutputOf(dvd::AudioPropertiesOf(8).mode, 3, 0), 8);
}

TEST(DvdEngineMappings, ParentalLevelsAndStates) {
  const DWORD levels[] = {1, 3, 4, 6, 7};
  // The control numbers the levels without gaps: its 4 is the engine's 6, and 6 goes back to 4.
  for (long c = 1; c <= 5; ++c) {
    EXPECT_EQ(dvd::ParentalLevelOf(c), levels[c - 1]);
    EXPECT_EQ(dvd::ControlParentalLevel(levels[c - 1]), c);
  }
  EXPECT_EQ(dvd::ParentalLevelOf(0), 8u);
  EXPECT_EQ(dvd::ControlParentalLevel(8), 0);
  // A first argument of 1 outranks the second, which alone would mean playing.
  EXPECT_EQ(dvd::StateOf(1, 0), CAvDeck::DVD_State_Paused);
  const CAvDeck::DVDStates_e states[] = {CAvDeck::DVD_State_Playing, CAvDeck::DVD_State_FastRewind,
                                         CAvDeck::DVD_State_FastForward, CAvDeck::DVD_State_Still,
                                         CAvDeck::DVD_State_Stopped};
  for (long q = 0; q <= 4; ++q) EXPECT_EQ(dvd::StateOf(0, q), states[q]) << q;
  EXPECT_EQ(dvd::StateOf(0, -1), CAvDeck::DVD_State_Stopped);
}

class DvdEngineDrives : public plat::testing::MachineRootTest {
 protected:
  void Drive(char letter, plat::fs::DriveKind kind, const char* fs, bool media = true) {
    plat::fs::DriveInfo d;
    d.letter = letter;
    d.kind = kind;
    // Adding 32 turns a capital ASCII letter into its small one, so drive E lives in drives/e.
    d.hostFolder = root() + "/drives/" + std::string(1, char(letter + 32));
    d.fileSystem = fs;
    d.mediaPresent = media;
    ASSERT_TRUE(plat::fs::SetDrive(d));
  }
};

TEST_F(DvdEngineDrives, DriveChoiceOverTheDriveTable) {
  using K = plat::fs::DriveKind;
  EXPECT_EQ(dvd::PlayableDrive(), 0);
  EXPECT_EQ(dvd::PreferredDrive(), 'D');
  Drive('E', K::Optical, "NTFS");
  EXPECT_EQ(dvd::PlayableDrive(), 0);
  EXPECT_EQ(dvd::PreferredDrive(), 'E');  // the first CD/DVD drive
  Drive('F', K::Optical, "CDFS");
  Drive('G', K::Optical, "UDFFS");
  Drive('H', K::Fixed, "UDF");
  // The two choices differ on purpose here: F is the first optical drive with a disc file system,
  // while G is preferred because it holds UDF. H has UDF too but is a fixed disk.
  EXPECT_EQ(dvd::PlayableDrive(), 'F');
  EXPECT_EQ(dvd::PreferredDrive(), 'G');
  Drive('I', K::Optical, "UDFFS20", false);  // no medium: no file system to read
  EXPECT_EQ(dvd::PreferredDrive(), 'G');
}

TEST(DvdEngineDefaults, AnswersOfTheBaseEngine) {
  struct Base : CDvdEngine {
    Base() : CDvdEngine(nullptr, nullptr, nullptr) {}
  } e;
  // Starts at 5 so that the 0 expected below proves GetPosition wrote it.
  long pos = 5;
  EXPECT_EQ(e.Initialize(), 1);
  EXPECT_EQ(e.GetNumChapters(1), 1u);
  EXPECT_EQ(e.GetChapter(), kDvdFail);
  EXPECT_EQ(e.GetPosition(pos), 0u);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(e.GetCurrentState(), CAvDeck::DVD_State_Playing);
  EXPECT_EQ(e.GetActiveDrive(), 'E');
  EXPECT_TRUE(e.IsDriveDoorOpen());
  EXPECT_FALSE(e.IsSubpictureEnabled());
  // Every title answers one chapter here; the count stops at the most a disc can hold.
  EXPECT_EQ(e.GetNumTitles(), 99u);
}

}  // namespace
