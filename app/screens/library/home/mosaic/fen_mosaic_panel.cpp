/*
 * Shows unwatched recordings, mail and the item lists as a mosaic of columns that scrolls sideways
 * and wraps around. LayOut() numbers the items and has LayOutMosaic place those numbers in cells;
 * Draw() paints the visible columns from bitmaps cached by column number, calling RenderColumn()
 * for those it lacks. Mail arrives through a hand-over object fed by a worker, and Tick() moves it
 * into the items on the caller's side. A new layout makes both the numbers and the cached bitmaps
 * stale, so LayOut() clears them together.
 */
#include "app/screens/library/home/mosaic/fen_mosaic_panel.h"

#include <algorithm>

#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/wnd.h"

namespace home {

namespace {

constexpr int kMaxUnwatched = 10;
constexpr int kBelowRows = 9;  // the strip under the last row: corner piece 111's height + 1

// The digits tell which neighbours of a cell are occupied: left, diagonal (upper left), above.
// k110 is left and diagonal, k011 diagonal and above. The values index the skin's corner array.
enum Corner { k010 = 0, k110 = 1, k011 = 2, k111 = 3 };

SIZE SizeOf(HBITMAP b) { return SkinSize(b); }

// Draws `b` into w x h at (x, y) of `dst`, stretched when the sizes differ.
void Put(CDC& dst, CDC& src, HBITMAP b, int x, int y, int w, int h) {
  const SIZE s = SizeOf(b);
  // A missing or empty bitmap, or an empty target, draws nothing.
  if (!b || s.cx <= 0 || s.cy <= 0 || w <= 0 || h <= 0) return;
  CSelectGuard use(src, b);
  if (s.cx == w && s.cy == h)
    dst.BitBlt(x, y, w, h, &src, 0, 0, SRCCOPY);
  else
    dst.StretchBlt(x, y, w, h, &src, 0, 0, s.cx, s.cy, SRCCOPY);
}

// The up line: its first square as it is, the rest stretched to `w`.
void PutUpLine(CDC& dst, CDC& src, HBITMAP line, int x, int y, int w) {
  // With a 20x8 bitmap and w = 96, the first 8x8 are copied and the other 12 pixels are stretched
  // over 88. A bitmap no wider than high, or a target no wider than that square, draws nothing.
  const SIZE s = SizeOf(line);
  if (!line || s.cx <= s.cy || w <= s.cy) return;
  CSelectGuard use(src, line);
  dst.BitBlt(x, y, s.cy, s.cy, &src, 0, 0, SRCCOPY);
  dst.StretchBlt(x + s.cy, y, w - s.cy, s.cy, &src, s.cy, 0, s.cx - s.cy, s.cy, SRCCOPY);
}

}  // namespace

std::optional<MailAccount> ReadFenMailAccount() {
  using namespace settings;
  if (GetRegDword(kMachineKey, kSection, "m_FenMail", 0) != 1) return std::nullopt;
  MailAccount a;
  a.server = GetRegString(kMachineKey, kSection, "m_FenMail_POP3Server");
  a.account = GetRegString(kMachineKey, kSection, "m_FenMail_Account");
  a.password = LoadMailPassword();
  // Splits a port off the end: "pop.example.jp:1100" gives that host and port 1100. When nothing
  // or something other than digits follows the last colon, the text stays whole and the port keeps
  // its default.
  const std::size_t colon = a.server.rfind(':');
  if (colon != std::string::npos && colon + 1 < a.server.size() &&
      a.server.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
    a.port = std::atoi(a.server.c_str() + colon + 1);
    a.server.resize(colon);
  }
  // Also catches ":110", whose server is empty once the port is split off.
  if (a.server.empty() || a.port <= 0 || a.port > 65535) return std::nullopt;
  return a;
}

CFenMosaicPanel::CFenMosaicPanel(const FenItemTable* lists, bool tv, bool news, Hooks hooks)
    : m_Lists(lists), m_Tv(tv), m_News(news), m_Hooks(std::move(hooks)) {
  // Takes the first ten unwatched entries of list 0, in list order. The pointers are borrowed, so
  // the lists must outlive the panel, and the choice is made only here, not at each layout.
  if (m_Lists && !m_Lists->empty() && (*m_Lists)[0]) {
    const CFenItemList& recordings = *(*m_Lists)[0];
    for (int i = 0; i < recordings.GetCount() && int(m_Unwatched.size()) < kMaxUnwatched; ++i) {
      auto* content = dynamic_cast<CFenContentItem*>(recordings.At(i));
      if (content && content->Info().unwatched) m_Unwatched.push_back(content);
    }
  }
}

CFenMosaicPanel::~CFenMosaicPanel() { StopMail(); }

void CFenMosaicPanel::StopMail() {
  // The worker is waited for before the hand-over and the items it feeds go.
  if (m_Pop3) m_Pop3->Stop();
  // The reader goes before the hand-over it was started with. An empty m_Mail later tells
  // TakeMail() that items have yet to be made.
  m_Pop3.reset();
  m_HandOver.reset();
  m_Mail.clear();
}

void CFenMosaicPanel::StartMail() {
  // Without a hook or an account no hand-over exists, and TakeMail() returns at once.
  std::optional<MailAccount> account = m_Hooks.account ? m_Hooks.account() : std::nullopt;
  if (!account) return;
  m_HandOver = std::make_unique<MailHandOver>(m_Hooks.mailChanged);
  m_Pop3 = std::make_unique<CPOP3>(std::move(*account));
  m_Pop3->Start(*m_HandOver);
}

void CFenMosaicPanel::SetGeometry(int width, int height, const FenSkinSet* skin) {
  CFenPanel::SetGeometry(width, height, skin);
  // StopMail() frees mail items that m_Items may still point to, so LayOut() has to follow before
  // anything is drawn. The restarted reader fetches the mail afresh, and this first layout has
  // none.
  StopMail();
  StartMail();
  LayOut();
}

void CFenMosaicPanel::LayOut() {
  m_Cache.clear();
  m_Items.clear();
  MosaicInput in;
  in.width = m_Width;
  in.height = m_Height;
  if (m_pSkin && m_pSkin->unit > 0) in.cellWidth = m_pSkin->unit;
  if (m_pSkin && m_pSkin->tileHeight > 0) in.cellHeight = m_pSkin->tileHeight;
  // An item's number is its index in m_Items. With two unwatched recordings and three mails, these
  // get 0-1 and 2-4, and the first list starts at 5. A recording that is both unwatched and listed
  // gets two numbers.
  auto number = [this](CFenItem* item) {
    m_Items.push_back(item);
    return int(m_Items.size()) - 1;
  };
  for (CFenItem* item : m_Unwatched) in.unwatched.push_back(number(item));
  for (auto& mail : m_Mail) in.mail.push_back(number(mail.get()));
  for (int slot = 0; slot < kFenListSlots; ++slot) {
    std::vector<int> list;
    // A missing list still adds an empty entry, so the position in in.lists stays equal to the
    // slot.
    const CFenItemList* l = m_Lists && slot < int(m_Lists->size()) ? (*m_Lists)[std::size_t(slot)].get() : nullptr;
    for (int i = 0; l && i < l->GetCount(); ++i) list.push_back(number(l->At(i)));
    in.lists.push_back(std::move(list));
  }
  std::unique_ptr<FenRandom> random = m_Hooks.random ? m_Hooks.random() : MakeClockRandom();
  m_Layout = LayOutMosaic(in, *random);
  // Each mail remembers the columns it now stands in, so that TakeMail() can drop just those
  // bitmaps. The old ones are forgotten first, as their numbers belong to the previous layout.
  for (std::size_t i = 0; i < m_Mail.size(); ++i) {
    m_Mail[i]->DropColumns();
    for (auto [picture, caption] : m_Layout.mailColumns[i]) m_Mail[i]->SetColumns(picture, caption);
  }
  const int total = m_Layout.TotalWidth(in.cellWidth);
  // The new mosaic may be narrower: offset 1000 in a total of 960 becomes 40. The check avoids
  // dividing by zero for an empty one.
  if (total > 0) m_Scroll.offset %= total;
}

void CFenMosaicPanel::Stop() {
  // The columns go; nothing keeps pointing at them. The mail worker never sees either.
  m_Cache.clear();
  // With no columns left, Draw() returns early and TakeMail() makes no new layout. The mail reader
  // itself keeps running until StopMail().
  m_Layout.columns.clear();
  m_Layout.mailColumns.clear();
  for (auto& mail : m_Mail) mail->DropColumns();
}

bool CFenMosaicPanel::TakeMail() {
  if (!m_HandOver) return false;
  bool changed = false;
  // Happens once per reader, when the message count is known: the items are made and given their
  // places before any header is applied to them.
  if (m_Mail.empty() && m_HandOver->Count() > 0) {
    for (int i = 0; i < m_HandOver->Count(); ++i) m_Mail.push_back(std::make_unique<CMailItem>());
    if (!m_Layout.columns.empty()) LayOut();
    changed = true;
  }
  std::vector<IMailItem*> items;
  for (auto& mail : m_Mail) items.push_back(mail.get());
  if (m_HandOver->Apply(items)) {
    for (auto& mail : m_Mail) {
      if (!mail->Changed()) continue;
      // Only the picture and caption columns of a changed mail are dropped; the next Draw()
      // renders them again. The layout stays, since it depends on item numbers and not on their
      // text.
      for (auto [picture, caption] : mail->Columns()) {
        DropColumn(picture);
        DropColumn(caption);
      }
      mail->ClearChanged();
    }
    changed = true;
  }
  return changed;
}

void CFenMosaicPanel::DropColumn(int column) { m_Cache.erase(column); }

void CFenMosaicPanel::Tick() {
  // Mail comes first because it can bring a new layout, and the scroll step needs the new total
  // width.
  TakeMail();
  const int cw = m_pSkin && m_pSkin->unit > 0 ? m_pSkin->unit : 96;
  m_Scroll.Tick(m_Layout.TotalWidth(cw), cw);
}

void CFenMosaicPanel::DragMove(int delta) {
  const int cw = m_pSkin && m_pSkin->unit > 0 ? m_pSkin->unit : 96;
  m_Scroll.DragMove(delta, m_Layout.TotalWidth(cw), cw);
}

void CFenMosaicPanel::Click(int x, int y) {
  if (!m_pSkin) return;
  int column = 0, row = 0;
  if (!CellAt(m_Layout, m_Scroll.offset, x, y, m_pSkin->unit, m_pSkin->tileHeight, column, row)) return;
  // A cell without an item ignores the click.
  if (CFenItem* item = Item(m_Layout.columns[std::size_t(column)].cells[std::size_t(row)].item)) item->Open();
}

int CFenMosaicPanel::GetHeaderJump(int x, int y) const {
  if (!m_pSkin) return 0;
  return HeaderJump(m_Layout, m_Scroll.offset, x, y, m_pSkin->unit, m_pSkin->tileHeight);
}

// With five rows of 96, each column is 489 high without news. With news, phase 2 is 585, as it
// holds one more cell and the strip, and the others are 480. RenderColumn() and Draw() both size
// by this, so they must agree.
int CFenMosaicPanel::ColumnHeight(int phase) const {
  const int ch = m_pSkin ? m_pSkin->tileHeight : 96;
  const int rows = m_Layout.rows * ch;
  if (!m_News) return rows + kBelowRows;
  return phase == 2 ? rows + ch + kBelowRows : rows;
}

// Needs a skin, which Draw() checks. The result depends on the column to the left and on the phase
// as well as on the column itself.
void CFenMosaicPanel::RenderColumn(int index, int phase, CDC* like) {
  const FenSkinSet& s = *m_pSkin;
  const int cw = s.unit, ch = s.tileHeight, rows = m_Layout.rows;
  const MosaicColumn& col = m_Layout.columns[std::size_t(index)];
  // Column 0 has no left neighbour here, although the last column stands beside it when the mosaic
  // wraps.
  const MosaicColumn* prev = index > 0 ? &m_Layout.columns[std::size_t(index - 1)] : nullptr;
  auto occupied = [&](const MosaicColumn* c, int r) {
    return c && r >= 0 && r < rows && !c->cells[std::size_t(r)].Empty();
  };
  // Makes the entry or reuses an old one. The phase is kept so that Draw() notices when the bitmap
  // no longer fits its place, and the old bitmap is freed before a new one is created.
  Cached& cached = m_Cache[index];
  cached.phase = phase;
  cached.bitmap.DeleteObject();
  const int height = ColumnHeight(phase);
  cached.bitmap.CreateCompatibleBitmap(*like, cw, height);
  CDC dc, src, scratch;
  dc.CreateCompatibleDC(like);
  src.CreateCompatibleDC(like);
  scratch.CreateCompatibleDC(like);
  CSelectGuard use(dc, cached.bitmap);
  const COLORREF fill = SkinPixel(s.fill, 1, 1, RGB(255, 255, 255));
  const COLORREF line = SkinPixel(s.fill, 0, 0, RGB(160, 160, 160));
  dc.FillSolidRect(RECT{0, 0, cw, height}, fill);
  dc.SetBkMode(TRANSPARENT);
  const SIZE upSize = SizeOf(s.upLine), leftSize = SizeOf(s.left);
  const int header = col.HeaderRow();
  for (int r = 0; r < rows; ++r) {
    const int y = r * ch;
    const MosaicCell& cell = col.cells[std::size_t(r)];
    if (CFenItem* item = Item(cell.item)) {
      // The item is inset by one pixel so that the border of the base tile stays visible. Occupied
      // cells get no edge lines or corners; those fall on empty cells only.
      Put(dc, src, s.baseContent ? s.baseContent : s.fill, 0, y, cw, ch);
      if (cell.caption)
        item->DrawCaption(&dc, 1, y + 1, cw - 2, ch - 2, s.font, s.textColour);
      else
        item->Draw(&dc, 1, y + 1, cw - 2, ch - 2, &scratch);
      continue;
    }
    Put(dc, src, s.fill, 0, y, cw, ch);
    if (r == header && col.group > 0 && col.group < 7) Put(dc, src, s.header[col.group], 1, y + 1, cw - 2, ch - 2);
    // With m_Tv, the space above row 0 counts as occupied at phases 1 and 2 of every three
    // columns. The diagonal looks one column to the left, so it is set at phases 2 and 0.
    const bool up = r > 0 ? occupied(&col, r - 1) : (m_Tv && phase != 0);
    const bool left = occupied(prev, r);
    const bool diagonal = r > 0 ? occupied(prev, r - 1) : (m_Tv && (phase == 0 || phase == 2));
    if (up) Put(dc, src, s.upLine, 1, y + 1, cw - 2, upSize.cy);
    if (left) Put(dc, src, s.left, 1, y + 1, leftSize.cx, ch - 2);
    // Corners go on last, over the ends of the lines. Above and left together take k111 whatever
    // the diagonal is; one of them without the diagonal gets no corner.
    if (up && left)
      Put(dc, src, s.corner[k111], 1, y + 1, 8, 8);
    else if (diagonal)
      Put(dc, src, s.corner[left ? k110 : up ? k011 : k010], 1, y + 1, 8, 8);
  }
  const int y = rows * ch;
  const bool lastOccupied = occupied(&col, rows - 1), prevLast = occupied(prev, rows - 1);
  // The strip is one pixel of border line and eight of edge pieces, which makes up kBelowRows.
  if (!m_News) {
    dc.FillSolidRect(RECT{0, y, cw, y + 1}, line);
    if (lastOccupied) PutUpLine(dc, src, s.upLine, 0, y + 1, cw);
    if (prevLast) Put(dc, src, s.corner[lastOccupied ? k011 : k010], 0, y + 1, 8, 8);
  } else if (phase == 2) {
    // The extra cell below the rows is framed at the top and both sides. Its left edge ends at y +
    // ch - 1, where the lower corner piece takes over.
    const int bottom = y + ch + kBelowRows;
    dc.FillSolidRect(RECT{0, y, 1, bottom}, line);
    dc.FillSolidRect(RECT{0, y, cw, y + 1}, line);
    dc.FillSolidRect(RECT{cw - 1, y, cw, bottom}, line);
    if (lastOccupied) Put(dc, src, s.upLine, 1, y + 1, cw - 2, upSize.cy);
    Put(dc, src, s.left, 1, y + 1, leftSize.cx, ch - 2);
    Put(dc, src, s.corner[k010], 1, y + ch - 1, 8, 8);
    if (lastOccupied)
      Put(dc, src, s.corner[k111], 1, y + 1, 8, 8);
    else if (prevLast)
      Put(dc, src, s.corner[k110], 1, y + 1, 8, 8);
  }
}

void CFenMosaicPanel::Draw(CDC* dc, int x, int y) {
  const int count = int(m_Layout.columns.size());
  if (!dc || !m_pSkin || count == 0 || m_pSkin->unit <= 0) return;
  const int cw = m_pSkin->unit;
  // Offset 1000 with columns of 96 gives first = 10 and shift = 40. The two extra columns cover
  // those cut off at either edge.
  const int first = m_Scroll.offset / cw, shift = m_Scroll.offset % cw;
  const int visible = m_Width / cw + 2;
  // Columns that scrolled out are let go at once.
  for (auto it = m_Cache.begin(); it != m_Cache.end();) {
    // Distance to the right of the first visible column, counted around the wrap: with 20 columns
    // and first = 18, column 1 is 3 away. The second % is needed because C++ remainders can be
    // negative.
    const int away = ((it->first - first) % count + count) % count;
    it = away >= visible ? m_Cache.erase(it) : std::next(it);
  }
  CDC src;
  src.CreateCompatibleDC(dc);
  for (int i = 0; i < visible; ++i) {
    const int column = (first + i) % count;
    // The phase follows the place on screen and not the column number, so the pattern of three
    // runs on unbroken where the last column meets the first.
    const int phase = (i + m_Scroll.phase / cw) % 3;
    auto found = m_Cache.find(column);
    if (found == m_Cache.end() || found->second.phase != phase || !found->second.bitmap.GetSafeHandle()) {
      RenderColumn(column, phase, dc);
      found = m_Cache.find(column);
    }
    CSelectGuard use(src, found->second.bitmap);
    // The first column starts inside its bitmap, so nothing is drawn left of x: with shift 40, its
    // last 56 pixels land at x.
    const int from = i == 0 ? shift : 0;
    dc->BitBlt(x + i * cw - shift + from, y, cw - from, ColumnHeight(phase), &src, from, 0, SRCCOPY);
  }
}

}  // namespace home
