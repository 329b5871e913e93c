// The content mosaic's layout: a randomly sized run of columns, each a picture column whose
// items show their caption in the next column, filled with unwatched recordings, mail and
// the shuffled item lists, then repeated to fill the width. Pure arithmetic on item numbers,
// so the panel and its tests share it; the random numbers come from a `FenRandom`.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace home {

// Uniform integers 0 ... n - 1.
class FenRandom {
 public:
  virtual ~FenRandom() = default;
  virtual int Uniform(int n) = 0;
};

// A generator seeded from the clock.
std::unique_ptr<FenRandom> MakeClockRandom();

// Group kinds of a column: the kind of the run its first picture starts.
enum MosaicGroup : int { kGroupNone = 0, kGroupRecordings = 1, kGroupMail = 6 };

struct MosaicRule {
  int perColumn = 1;  // most pictures in one column
  bool spread = true;  // false: no three full columns in a row; true: no two full within three
  bool operator==(const MosaicRule&) const = default;
};

// Rows of the mosaic for a height: at least 2.
int MosaicRows(int height, int cellHeight);
MosaicRule RuleForRows(int rows);

// Column sizes until they add up to `budget`, then the closing empty column.
std::vector<int> ColumnSizes(std::int64_t budget, MosaicRule rule, FenRandom& random);

// A permutation of 0 ... n - 1 drawn by rejection.
std::vector<int> ShuffleOrder(int n, FenRandom& random);

// Copies of the column run needed for the visible columns and the two that scroll in.
int RepeatFactor(int width, int cellWidth, int columnCount);

struct MosaicCell {
  int item = -1;         // the item's number, -1 for an empty cell
  bool caption = false;  // the item's caption, else its picture
  bool Empty() const { return item < 0; }
};

struct MosaicColumn {
  std::vector<MosaicCell> cells;  // one per row
  int size = 0;                   // pictures the column takes
  int group = kGroupNone;
  // The first empty row when the column has a group kind, else -1.
  int HeaderRow() const;
};

struct MosaicInput {
  std::vector<int> unwatched;               // item numbers, in order
  std::vector<int> mail;                    // item numbers, in order
  std::vector<std::vector<int>> lists;      // one per slot (empty slots too)
  int width = 0, height = 0, cellWidth = 96, cellHeight = 96;
};

struct MosaicLayout {
  std::vector<MosaicColumn> columns;
  int rows = 0;
  // For each mail item: the (picture, caption) columns that show it, one pair per copy.
  std::vector<std::vector<std::pair<int, int>>> mailColumns;
  int TotalWidth(int cellWidth) const { return int(columns.size()) * cellWidth; }
};

// The budget: unwatched + largest list × list count + mail.
std::int64_t MosaicBudget(const MosaicInput& in);

MosaicLayout LayOutMosaic(const MosaicInput& in, FenRandom& random);

// Band scrolling: an offset modulo the strip's width and the band phase modulo 3 cells.
struct BandScroll {
  int offset = 0, phase = 0, savedOffset = 0, savedPhase = 0;
  void Tick(int total, int cellWidth);
  void DragBegin() { savedOffset = offset, savedPhase = phase; }
  void DragMove(int delta, int total, int cellWidth);
  void DragEnd() { savedOffset = savedPhase = 0; }
};

// The column and row a band point falls on, the offset wrapped; false outside the rows.
bool CellAt(const MosaicLayout& layout, int offset, int x, int y, int cellWidth, int cellHeight, int& column, int& row);

// Pixels to the next column (cyclically) of the same group when (x, y) is a group's header
// cell, else 0.
int HeaderJump(const MosaicLayout& layout, int offset, int x, int y, int cellWidth, int cellHeight);

}  // namespace home
