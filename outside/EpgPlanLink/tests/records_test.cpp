// The reservation and condition records: field rules and code tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "include/epg_reservation.h"
#include "platform/base/text.h"

namespace {

TEST(EpgRecords, FieldCopyRuleCutsWholeCharacters) {
  const std::string kanji = plat::Utf8ToCp932("予");  // two bytes, lead byte first
  ASSERT_EQ(kanji.size(), 2u);
  struct Case {
    std::string source;
    // Most source bytes the copy may take. It can be smaller than the field, and it too must not
    // split a character: "AB" plus a two-byte character with limit 3 copies 2.
    std::size_t limit;
    // Bytes expected in the field. After 63 letters the lead byte would land in the last place
    // with no room for its second byte, so 63 are copied; after 62 letters both bytes fit and 64
    // are copied.
    std::size_t copied;
  } cases[] = {
      {std::string(64, 'A'), 64, 64},                    // fills the field: no terminator
      {std::string(63, 'A') + kanji + "BBBBB", 64, 63},  // a lead byte at 64 is not copied
      {std::string(62, 'A') + kanji + "B", 64, 64},
      {std::string(70, 'A'), 64, 64},
      {std::string(10, 'A'), 5, 5},  // a writer's own limit
      {"AB" + kanji, 3, 2},
      {std::string("AB\0CD", 5), 64, 2},        // a NUL ends the text
      {std::string(63, 'A') + "\x88", 64, 63},  // a lone lead byte at the end
  };
  for (const Case& c : cases) {
    // The 16 bytes beyond the 64-byte field act as a guard. Filling everything with 'x' makes both
    // an overrun and an uncleared remainder visible.
    char field[80];
    std::memset(field, 'x', sizeof field);
    CopyEpgField(field, 64, c.source, c.limit);
    EXPECT_EQ(std::string(field, c.copied), c.source.substr(0, c.copied)) << c.source;
    // The unused rest must be zeroed, not just terminated. When 64 bytes are copied this loop has
    // nothing to check, and readers must rely on the field's size.
    for (std::size_t i = c.copied; i < 64; ++i) ASSERT_EQ(field[i], 0) << c.source << " at " << i;
    EXPECT_EQ(field[64], 'x') << "wrote past the field";
    EXPECT_EQ(EpgFieldText(field, 64).size(), c.copied);
  }
}

TEST(EpgRecords, FullTitleIsReadWithinItsField) {
  EpgReservation r{};
  CopyEpgField(r.title, std::string(64, 'T'));
  // The braces zeroed the whole record, so a nonzero byte here would mean that the 64-byte title
  // had spilled into this member.
  EXPECT_EQ(r.reservedText1[0], 0);
  EXPECT_EQ(EpgFieldText(r.title), std::string(64, 'T'));
  CopyEpgField(r.channelName, plat::Utf8ToCp932("コンポジット入力"));
  EXPECT_EQ(plat::Cp932ToUtf8(EpgFieldText(r.channelName)), "コンポジット入力");
}

TEST(EpgRecords, AutomaticMarker) {
  struct Case {
    std::uint32_t marker;
    bool automatic;
    // The low 16 bits, which are read back even when the marker is not automatic: 5 gives index 5.
    // Automatic requires the upper half to be exactly 0x8000, so 0x80010000 fails.
    int index;
  } cases[] = {
      {0x80000000u, true, 0}, {0x8000FFFFu, true, 0xFFFF}, {0x80000007u, true, 7}, {0x80010000u, false, 0},
      {0, false, 0},          {0x00000005u, false, 5},
  };
  for (const Case& c : cases) {
    const auto m = static_cast<std::int32_t>(c.marker);
    EXPECT_EQ(IsAutomaticReservation(m), c.automatic) << std::hex << c.marker;
    EXPECT_EQ(AutoConditionIndex(m), c.index);
    if (c.automatic) {
      // As signed numbers, automatic markers lie below this bound. The highest, 0x8000FFFF, is
      // just one less than it, and 0x80010000 is equal to it.
      EXPECT_LT(m, -0x7FFF0000);
    }
  }
  EXPECT_EQ(MakeAutoMarker(7), static_cast<std::int32_t>(0x80000007u));
}

TEST(EpgRecords, MemoChannelPacking) {
  // "中央", "大", 30 seconds, starting at 21:07.
  const std::int32_t channel = PackMemoChannel(5, 3, 7, 30);
  // Read from the lowest hex digit: 5 is the position, 3 the text size, 07 the start minute, and
  // the 30 seconds appear as 06 in the top byte.
  EXPECT_EQ(channel, 0x06000735);
  EXPECT_EQ(MemoPosition(channel), 5);
  EXPECT_EQ(MemoTextSize(channel), 3);
  EXPECT_EQ(MemoStartMinute(channel), 7);
  EXPECT_EQ(MemoDisplaySeconds(channel), 30);
  EXPECT_EQ(MemoDisplaySeconds(PackMemoChannel(1, 1, 59, 60)), 60);
}

TEST(EpgRecords, ConditionTypeWords) {
  struct Case {
    std::uint32_t type;
    int kind;
    int genre;
  } cases[] = {
      {0x20000, kEpgConditionTeletext, 0},
      {0x40000, kEpgConditionPerformer, 0},
      {0x10000 | 0x412A, kEpgConditionGenre, 0x412A},
      {0x100000, kEpgConditionKeyword, 0},
      {0x80000000u | 0x100000, kEpgConditionKeyword, 0},  // no-match bit is not part of the kind
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the call writes the genre for other kinds too, as 0.
    int genre = -1;
    EXPECT_EQ(ConditionKindFromTypeWord(c.type, &genre), c.kind) << std::hex << c.type;
    EXPECT_EQ(genre, c.genre);
    // The way back knows only kind and genre, so the top bit is lost and has to be masked out:
    // 0x80100000 returns as 0x00100000.
    EXPECT_EQ(TypeWordFromConditionKind(c.kind, c.genre), c.type & ~0x80000000u);
  }
  int genre = 0;
  EXPECT_EQ(ConditionKindFromTypeWord(0, &genre), 0);
}

}  // namespace
