/*
 * Turns item numbers into a scrolling strip of picture and caption columns, and finds the cell
 * under a point. Column sizes are drawn first, from a budget worked out from the input; items then
 * fill those columns left to right, recordings before mail before list runs, and the finished run
 * is copied until it covers the width. Scrolling and hit testing keep no link to a layout, so the
 * strip width and offset passed in must belong to the layout on show.
 */
#include "app/screens/library/home/mosaic/mosaic_layout.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace home {

namespace {

class ClockRandom : public FenRandom {
 public:
  ClockRandom() : engine_(std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count())) {}
  // A range of one value or none gives 0 without touching the engine, as the distribution needs a
  // valid range.
  int Uniform(int n) override { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

// The % operator keeps the dividend's sign, so a negative remainder is lifted by one modulus: -10
// with 480 gives 470. A modulus of zero or less returns the value as it is instead of dividing by
// it.
int Wrap(int value, int modulus) {
  if (modulus <= 0) return value;
  value %= modulus;
  return value < 0 ? value + modulus : value;
}

// Places items column by column: the picture in P, its caption in C beside it.
class Placer {
 public:
  Placer(MosaicLayout& layout, FenRandom& random) : layout_(layout), random_(random) {}

  // True while there is a picture column left to place into.
  bool Open() const { return p_ + 1 < int(layout_.columns.size()); }
  int PictureColumn() const { return p_; }

  // Places `item`; the picture column it went to, -1 when there was no room (the run of
  // columns has ended).
  int Place(int item) {
    while (Open()) {
      MosaicColumn& p = layout_.columns[std::size_t(p_)];
      std::vector<int> free;
      for (int r = 0; r < layout_.rows; ++r)
        if (p.cells[std::size_t(r)].Empty()) free.push_back(r);
      if (free.empty() || p.size == 0) {  // a full or empty column takes nothing
        Advance();
        continue;
      }
      const int m = PickRow(free);
      const int column = p_;
      p.cells[std::size_t(m)] = MosaicCell{item, false};
      // The row is free there too: only pictures of this column put captions into the next one,
      // and each took a row of its own.
      layout_.columns[std::size_t(p_ + 1)].cells[std::size_t(m)] = MosaicCell{item, true};
      if (++placed_ >= p.size) Advance();
      return column;
    }
    return -1;
  }

 private:
  bool Picture(int column, int row) const {
    if (column < 0 || row < 0 || row >= layout_.rows) return false;
    const MosaicCell& c = layout_.columns[std::size_t(column)].cells[std::size_t(row)];
    return !c.Empty() && !c.caption;
  }
  // A random free row, drawn again (at most five times per reason) beside a picture or
  // next to a cell of the previous picture column.
  int PickRow(const std::vector<int>& free) {
    // With a counter per reason, at most 15 redraws come before a row is accepted, so the loop
    // ends even when no free row is clear of neighbours.
    int redraws[3] = {0, 0, 0};
    for (;;) {
      const int m = free[std::size_t(random_.Uniform(int(free.size())))];
      int reason = -1;
      if (Picture(p_, m - 1))
        reason = 0;
      else if (Picture(p_, m + 1))
        reason = 1;
      else if (previous_ >= 0 && !layout_.columns[std::size_t(previous_)].cells[std::size_t(m)].Empty())
        reason = 2;
      if (reason < 0 || redraws[reason] >= 5) return m;
      ++redraws[reason];
    }
  }
  void Advance() {
    previous_ = p_;
    ++p_;
    placed_ = 0;
  }

  MosaicLayout& layout_;
  FenRandom& random_;
  int p_ = 0, previous_ = -1, placed_ = 0;
};

}  // namespace

std::unique_ptr<FenRandom> MakeClockRandom() { return std::make_unique<ClockRandom>(); }

int MosaicColumn::HeaderRow() const {
  if (group == kGroupNone) return -1;
  for (std::size_t r = 0; r < cells.size(); ++r)
    if (cells[r].Empty()) return int(r);
  return -1;
}

int MosaicRows(int height, int cellHeight) { return std::max(2, cellHeight > 0 ? height / cellHeight : 0); }

// 5 rows give {2, true}, 6 give {2, false} and 7 give {3, true}; 3 and 4 give {1, false}, 2 gives
// {1, true}. A column's pictures and the captions from its left neighbour then fit within the rows
// together.
MosaicRule RuleForRows(int rows) {
  if (rows % 3 != 0 && rows > 4) return {rows / 3 + 1, true};
  if (rows / 3 == 0) return {1, true};
  return {rows / 3, false};
}

std::vector<int> ColumnSizes(std::int64_t budget, MosaicRule rule, FenRandom& random) {
  std::vector<int> sizes;
  std::int64_t sum = 0;
  const int v = std::max(1, rule.perColumn);
  // The sum may pass the budget by up to v - 1; a budget of 0 leaves just the closing column.
  while (sum < budget) {
    int s = v == 1 ? 1 : 1 + random.Uniform(v);
    // A full column too close to others is cut to one picture. For v = 2, draws of 2, 2, 2, 2
    // become 2, 1, 1, 2 with spread and 2, 2, 1, 2 without.
    if (s == v && v > 1) {
      const std::size_t n = sizes.size();
      const bool last = n >= 1 && sizes[n - 1] == v, beforeLast = n >= 2 && sizes[n - 2] == v;
      if (rule.spread ? (last || beforeLast) : (last && beforeLast)) s = 1;
    }
    sizes.push_back(s);
    sum += s;
  }
  // The closing column exists to take the captions of the last pictures.
  sizes.push_back(0);
  return sizes;
}

std::vector<int> ShuffleOrder(int n, FenRandom& random) {
  std::vector<int> order;
  std::vector<bool> taken(std::size_t(std::max(n, 0)), false);
  // Ends only once every number has come up, so the generator must be able to return each of them.
  while (int(order.size()) < n) {
    const int k = random.Uniform(n);
    if (taken[std::size_t(k)]) continue;
    taken[std::size_t(k)] = true;
    order.push_back(k);
  }
  return order;
}

// For width 1024, cells of 96 and 5 columns, 12 are needed, so the rounded-up factor is 3.
int RepeatFactor(int width, int cellWidth, int columnCount) {
  if (columnCount <= 0 || cellWidth <= 0) return 1;
  const int needed = width / cellWidth + 2;
  if (columnCount >= needed) return 1;
  return (needed + columnCount - 1) / columnCount;
}

// Shorter lists start over while longer ones go on, so each slot, even an empty one, counts at the
// largest size: lists of 4, 0 and 3 add 12.
std::int64_t MosaicBudget(const MosaicInput& in) {
  std::size_t largest = 0;
  for (const auto& list : in.lists) largest = std::max(largest, list.size());
  return std::int64_t(in.unwatched.size()) + std::int64_t(largest) * std::int64_t(in.lists.size()) +
         std::int64_t(in.mail.size());
}

MosaicLayout LayOutMosaic(const MosaicInput& in, FenRandom& random) {
  MosaicLayout layout;
  layout.rows = MosaicRows(in.height, in.cellHeight);
  // Sizes, shuffles, starting list and rows draw from one generator in this order; reordering them
  // changes the layout a given seed produces.
  const std::vector<int> sizes = ColumnSizes(MosaicBudget(in), RuleForRows(layout.rows), random);
  for (int s : sizes) {
    MosaicColumn c;
    c.cells.resize(std::size_t(layout.rows));
    c.size = s;
    layout.columns.push_back(std::move(c));
  }
  std::vector<std::vector<int>> shuffled;
  for (const auto& list : in.lists) {
    std::vector<int> order;
    for (int k : ShuffleOrder(int(list.size()), random)) order.push_back(list[std::size_t(k)]);
    shuffled.push_back(std::move(order));
  }
  const int listCount = int(shuffled.size());
  int start = -1;
  if (listCount > 0) {
    const int drawn = random.Uniform(listCount);
    // The search begins after the drawn slot and comes back to it last; start stays -1 when all
    // lists are empty.
    for (int i = 1; i <= listCount && start < 0; ++i)
      if (!shuffled[std::size_t((drawn + i) % listCount)].empty()) start = (drawn + i) % listCount;
  }

  Placer placer(layout, random);
  for (std::size_t i = 0; i < in.unwatched.size() && placer.Open(); ++i) {
    const int column = placer.Place(in.unwatched[i]);
    if (column < 0) break;
    if (i == 0) layout.columns[std::size_t(column)].group = kGroupRecordings;
  }
  std::vector<std::pair<int, int>> mailAt(in.mail.size(), {-1, -1});
  for (std::size_t i = 0; i < in.mail.size() && placer.Open(); ++i) {
    const int column = placer.Place(in.mail[i]);
    if (column < 0) break;
    mailAt[i] = {column, column + 1};
    if (i == 0) layout.columns[std::size_t(column)].group = kGroupMail;
  }
  // Each list remembers where its last run stopped: 25 items go out as 0-9, 10-19, then 20-24
  // followed by 0-4.
  std::vector<std::size_t> next(shuffled.size(), 0);
  for (int list = start; list >= 0 && placer.Open();) {
    const auto& items = shuffled[std::size_t(list)];
    const int run = std::min<int>(10, int(items.size()));
    for (int i = 0; i < run && placer.Open(); ++i) {
      const int column = placer.Place(items[next[std::size_t(list)]]);
      if (column < 0) break;
      next[std::size_t(list)] = (next[std::size_t(list)] + 1) % items.size();
      if (i == 0) {
        MosaicColumn& c = layout.columns[std::size_t(column)];
        // When two runs start in the same column, the earlier kind stays.
        if (c.group == kGroupNone) c.group = list + 1;
      }
    }
    int following = -1;
    // The last step reaches the current list again, so a sole non-empty list follows itself until
    // the columns run out.
    for (int i = 1; i <= listCount && following < 0; ++i)
      if (!shuffled[std::size_t((list + i) % listCount)].empty()) following = (list + i) % listCount;
    list = following;
  }

  const int count = int(layout.columns.size());
  const int k = RepeatFactor(in.width, in.cellWidth, count);
  if (k > 1) {
    std::vector<MosaicColumn> repeated;
    repeated.reserve(std::size_t(count * k));
    for (int copy = 0; copy < k; ++copy) repeated.insert(repeated.end(), layout.columns.begin(), layout.columns.end());
    layout.columns = std::move(repeated);
  }
  layout.mailColumns.resize(in.mail.size());
  for (std::size_t i = 0; i < in.mail.size(); ++i) {
    if (mailAt[i].first < 0) continue;
    // Positions were noted in the first copy, so each further copy shifts them by the run's
    // length: (1, 2) in a run of 5 also gives (6, 7).
    for (int copy = 0; copy < k; ++copy)
      layout.mailColumns[i].push_back({mailAt[i].first + copy * count, mailAt[i].second + copy * count});
  }
  return layout;
}

void BandScroll::Tick(int total, int cellWidth) {
  if (total != 0) offset = (offset + 1) % total;
  if (cellWidth > 0) phase = (phase + 1) % (3 * cellWidth);
}

void BandScroll::DragMove(int delta, int total, int cellWidth) {
  // The delta counts from where the drag began, not from the previous move, so repeated calls
  // don't add up.
  offset = total != 0 ? Wrap(savedOffset + delta, total) : savedOffset + delta;
  phase = cellWidth > 0 ? Wrap(savedPhase + delta, 3 * cellWidth) : savedPhase;
}

bool CellAt(const MosaicLayout& layout, int offset, int x, int y, int cellWidth, int cellHeight, int& column,
            int& row) {
  const int count = int(layout.columns.size());
  if (count == 0 || cellWidth <= 0 || cellHeight <= 0 || y < 0) return false;
  row = y / cellHeight;
  column = Wrap((x + offset) / cellWidth, count);
  // Division truncates towards zero, which would put -1 in column 0; this rounds down instead,
  // giving the strip's last column.
  if (x + offset < 0) column = Wrap(int((std::int64_t(x) + offset - cellWidth + 1) / cellWidth), count);
  return row < layout.rows;
}

// A column without a group or an empty row has header row -1, which no point matches. The search
// runs rightwards and wraps: from column 8 of 10 to column 1 is 3 cells.
int HeaderJump(const MosaicLayout& layout, int offset, int x, int y, int cellWidth, int cellHeight) {
  int column = 0, row = 0;
  const int count = int(layout.columns.size());
  if (count < 2 || !CellAt(layout, offset, x, y, cellWidth, cellHeight, column, row)) return 0;
  const MosaicColumn& c = layout.columns[std::size_t(column)];
  if (c.HeaderRow() != row) return 0;
  for (int i = 1; i < count; ++i)
    if (layout.columns[std::size_t((column + i) % count)].group == c.group) return i * cellWidth;
  return 0;
}

}  // namespace home
