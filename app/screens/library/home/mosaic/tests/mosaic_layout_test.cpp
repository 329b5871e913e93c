// The mosaic's layout with a generator the test controls.
#include "app/screens/library/home/mosaic/mosaic_layout.h"
#include "app/screens/library/home/mosaic/tests/home_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace home {
namespace {

// Answers every draw through `answer` (given the range and the draw's number) and counts them.
class ScriptRandom : public FenRandom {
 public:
  explicit ScriptRandom(std::function<int(int n, int call)> answer) : answer_(std::move(answer)) {}
  int Uniform(int n) override {
    ranges.push_back(n);
    return answer_(n, int(ranges.size()) - 1);
  }
  std::vector<int> ranges;

 private:
  std::function<int(int, int)> answer_;
};

using testing::SeededRandom;

TEST(MosaicRules, RowsGivePicturesPerColumnAndSpacing) {
  struct Case {
    int rows, perColumn;
    bool spread;
  } const cases[] = {{2, 1, true}, {3, 1, false}, {4, 1, false}, {5, 2, true},
                     {6, 2, false}, {7, 3, true}, {9, 3, false}, {8, 3, true}};
  for (const Case& c : cases) EXPECT_EQ(RuleForRows(c.rows), (MosaicRule{c.perColumn, c.spread})) << c.rows;
  EXPECT_EQ(MosaicRows(96, 96), 2);  // one cell high still gives two rows
  EXPECT_EQ(MosaicRows(0, 96), 2);
  EXPECT_EQ(MosaicRows(7 * 96 + 50, 96), 7);
}

TEST(MosaicRules, FullColumnsAreSpacedOverLongRuns) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SeededRandom random(seed);
    for (int rows : {6, 7, 8, 9}) {
      const MosaicRule rule = RuleForRows(rows);
      const std::vector<int> sizes = ColumnSizes(5000, rule, random);
      ASSERT_EQ(sizes.back(), 0);
      long sum = 0;
      int full = 0;
      for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
        ASSERT_GE(sizes[i], 1);
        ASSERT_LE(sizes[i], rule.perColumn);
        sum += sizes[i];
        if (sizes[i] != rule.perColumn) continue;
        ++full;
        const bool last = i >= 1 && sizes[i - 1] == rule.perColumn, before = i >= 2 && sizes[i - 2] == rule.perColumn;
        EXPECT_FALSE(rule.spread ? (last || before) : (last && before)) << "rows " << rows << " at " << i;
      }
      EXPECT_GE(sum, 5000);
      EXPECT_LT(sum - sizes[sizes.size() - 2], 5000);  // the run stops as soon as it reaches the budget
      EXPECT_GT(full, 100);
    }
  }
}

TEST(MosaicRules, BudgetCountsEverySlotAtTheLargestList) {
  MosaicInput in;
  in.unwatched = {1, 2, 3};
  in.mail = {4, 5};
  in.lists = {{6, 7, 8, 9}, {}, {10}, {}, {11, 12}, {}};
  EXPECT_EQ(MosaicBudget(in), 3 + 4 * 6 + 2);
  in.lists.clear();
  EXPECT_EQ(MosaicBudget(in), 5);
}

TEST(MosaicRules, RepetitionCoversTheVisibleColumns) {
  struct Case {
    int width, count, factor;
  } const cases[] = {{1024, 3, 4}, {1024, 12, 1}, {1024, 11, 2}, {960, 12, 1}, {960, 11, 2}, {96, 1, 3}, {0, 5, 1}};
  for (const Case& c : cases) EXPECT_EQ(RepeatFactor(c.width, 96, c.count), c.factor) << c.width << " " << c.count;
}

TEST(MosaicRules, ShuffleIsAPermutation) {
  SeededRandom random(7);
  for (int n : {0, 1, 2, 10, 57}) {
    const std::vector<int> order = ShuffleOrder(n, random);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), std::size_t(n));
    EXPECT_EQ(order.size(), std::size_t(n));
  }
}

// Six rows (two pictures a column), every size draw a full column, every row draw the first
// free row: the second picture lands right under the first unless the redraw limit holds.
TEST(MosaicPlacement, ANeighbourReasonIsRedrawnFiveTimesThenAccepted) {
  ScriptRandom random([](int n, int) { return n == 2 ? 1 : 0; });
  MosaicInput in;
  in.unwatched = {100, 101};
  in.height = 6 * 96;
  const MosaicLayout layout = LayOutMosaic(in, random);
  ASSERT_EQ(layout.columns.size(), 2u * RepeatFactor(0, 96, 2));
  EXPECT_EQ(layout.columns[0].size, 2);
  EXPECT_EQ(layout.columns[0].cells[0].item, 100);
  EXPECT_EQ(layout.columns[0].cells[1].item, 101);  // accepted on the sixth draw
  EXPECT_TRUE(layout.columns[1].cells[1].caption);
  int rowDraws = 0;
  for (int n : random.ranges) rowDraws += n == 5;
  EXPECT_EQ(rowDraws, 6);
}

TEST(MosaicPlacement, GroupsMailAndRepeatedColumns) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    for (int rows = 2; rows <= 9; ++rows) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", rows " + std::to_string(rows));
      SeededRandom random(seed);
      MosaicInput in;
      in.unwatched = {0, 1};
      in.mail = {2, 3, 4, 5, 6, 7};
      in.lists = {{}, {8, 9, 10}, {}, {}, {11}, {}};
      in.width = 2000;
      in.height = rows * 96;
      const MosaicLayout layout = LayOutMosaic(in, random);
      ASSERT_GE(int(layout.columns.size()), 2000 / 96 + 2);
      // A group's kind is on the column its first picture went to.
      auto holdsPicture = [&](int column, int item) {
        for (const MosaicCell& c : layout.columns[std::size_t(column)].cells)
          if (c.item == item && !c.caption) return true;
        return false;
      };
      // (The first mail's column is marked over the recordings' when they share it.)
      EXPECT_TRUE(holdsPicture(0, 0));
      EXPECT_EQ(layout.columns[0].group, holdsPicture(0, 2) ? kGroupMail : kGroupRecordings);
      std::set<int> groups;
      for (std::size_t col = 0; col < layout.columns.size(); ++col) {
        const int g = layout.columns[col].group;
        groups.insert(g);
        if (g == kGroupMail) {
          EXPECT_TRUE(holdsPicture(int(col), 2)) << col;
        }
      }
      EXPECT_TRUE(groups.count(kGroupMail));
      EXPECT_TRUE(groups.count(2));  // the videos' slot
      EXPECT_TRUE(groups.count(5));  // the links' slot
      // Every mail item knows one picture and one caption column per copy, and they show it.
      for (std::size_t i = 0; i < in.mail.size(); ++i) {
        ASSERT_FALSE(layout.mailColumns[i].empty());
        for (auto [picture, caption] : layout.mailColumns[i]) {
          ASSERT_LT(caption, int(layout.columns.size()));
          int shown = 0;
          for (int r = 0; r < layout.rows; ++r) {
            const MosaicCell& p = layout.columns[std::size_t(picture)].cells[std::size_t(r)];
            const MosaicCell& c = layout.columns[std::size_t(caption)].cells[std::size_t(r)];
            if (p.item == in.mail[i] && !p.caption && c.item == in.mail[i] && c.caption) ++shown;
          }
          ASSERT_EQ(shown, 1) << "mail " << i << " at " << picture;
        }
      }
      // Every picture cell has its caption right of it, in every copy.
      for (std::size_t col = 0; col + 1 < layout.columns.size(); ++col)
        for (int r = 0; r < layout.rows; ++r) {
          const MosaicCell& p = layout.columns[col].cells[std::size_t(r)];
          if (!p.Empty() && !p.caption) {
            EXPECT_EQ(layout.columns[col + 1].cells[std::size_t(r)].item, p.item);
          }
        }
    }
  }
}

TEST(MosaicPlacement, RunsEndAtTheTableEndWhateverTheDraws) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SeededRandom random(seed);
    MosaicInput in;
    for (int i = 0; i < 10; ++i) in.unwatched.push_back(i);
    for (int i = 0; i < 10; ++i) in.mail.push_back(10 + i);
    in.lists = {{20, 21, 22}, {23}, {}, {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}, {}, {}};
    in.width = 1280;
    in.height = int(seed % 9 + 1) * 96;
    const MosaicLayout layout = LayOutMosaic(in, random);
    const int count = int(layout.columns.size()) / RepeatFactor(1280, 96, 0 + int(layout.columns.size()));
    ASSERT_GT(count, 0);
    // The closing column stays empty, and every item got its place.
    for (const MosaicCell& c : layout.columns.back().cells) EXPECT_TRUE(c.caption || c.Empty());
    std::set<int> placed;
    for (const MosaicColumn& c : layout.columns)
      for (const MosaicCell& cell : c.cells)
        if (!cell.Empty()) placed.insert(cell.item);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(placed.count(i)) << "seed " << seed << " item " << i;
  }
}

TEST(MosaicPlacement, NothingToShowStillFillsTheWidth) {
  SeededRandom random(1);
  MosaicInput in;
  in.width = 1024;
  in.height = 600;
  const MosaicLayout layout = LayOutMosaic(in, random);
  EXPECT_EQ(layout.columns.size(), std::size_t(1024 / 96 + 2));
  for (const MosaicColumn& c : layout.columns) EXPECT_EQ(c.HeaderRow(), -1);
}

MosaicLayout Jumps() {
  // Columns: mail header, empty, recordings header, mail header (empty rows).
  MosaicLayout layout;
  layout.rows = 3;
  for (int group : {kGroupMail, kGroupNone, kGroupRecordings, kGroupMail}) {
    MosaicColumn c;
    c.cells.resize(3);
    c.group = group;
    layout.columns.push_back(c);
  }
  layout.columns[0].cells[0] = {7, false};
  return layout;
}

TEST(MosaicScrolling, HeaderJumpAndClickCells) {
  const MosaicLayout layout = Jumps();
  struct Case {
    int offset, x, y, jump;
  } const cases[] = {
      {0, 10, 100, 3 * 96},         // column 0's header is its row 1: to column 3
      {0, 10, 10, 0},               // row 0 holds an item: no header
      {0, 96 * 3 + 5, 5, 96},       // column 3: cyclically to column 0
      {0, 96 * 2 + 5, 5, 0},        // the only recordings column
      {0, 96 + 5, 5, 0},            // no group
      {4 * 96, 10, 100, 3 * 96},    // a whole turn of offset lands on the same cell
      {4 * 96 - 10, 20, 100, 3 * 96},  // the offset carries x into column 0
      {0, 10, 3 * 96 + 1, 0},       // below the rows
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderJump(layout, c.offset, c.x, c.y, 96, 96), c.jump) << c.offset << "," << c.x;
  int column = -1, row = -1;
  ASSERT_TRUE(CellAt(layout, 4 * 96 * 5 + 96 + 3, 95, 200, 96, 96, column, row));
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 2);
  EXPECT_FALSE(CellAt(layout, 0, 0, 3 * 96, 96, 96, column, row));
  EXPECT_EQ(HeaderJump(MosaicLayout{}, 0, 0, 0, 96, 96), 0);
}

TEST(MosaicScrolling, TicksAndDragsWrap) {
  BandScroll s;
  s.offset = 383;
  s.phase = 287;
  s.Tick(384, 96);
  EXPECT_EQ(s.offset, 0);
  EXPECT_EQ(s.phase, 0);
  struct Case {
    int saved, savedPhase, delta, offset, phase;
  } const cases[] = {{10, 10, -30, 364, 268}, {10, 10, -10, 0, 0}, {0, 0, -800, 352, 64},
                     {300, 200, 100, 16, 12}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    BandScroll d;
    d.offset = 1;
    d.phase = 2;
    d.savedOffset = c.saved;
    d.savedPhase = c.savedPhase;
    d.DragMove(c.delta, 384, 96);
    EXPECT_EQ(d.offset, c.offset) << c.delta;
    EXPECT_EQ(d.phase, c.phase) << c.delta;
  }
  BandScroll none;
  none.Tick(0, 96);
  EXPECT_EQ(none.offset, 0);
}

}  // namespace
}  // namespace home
