/*
 * Draws items as a picture or a caption inside a cell and opens what an item points to. A picture
 * travels from ReadPicture through LoadPictureFromFile into SetPicture, and Draw shrinks it once
 * per cell size and then copies the fitted bitmap. The painting code borrows a scratch device
 * context from the caller and selects bitmaps into it only for the length of a guard, so each step
 * must end its guard before the next one uses it. A link passes RefusalOf before OpenTarget hands
 * it to the desktop, while library contents are opened by a message to the main window.
 */
#include "app/screens/library/home/items/fen_item.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/common/kit/popups/desktop_notice.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/views/thumbnail_worker.h"
#include "outside/DecJpeg/dec_jpeg_file.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/gfx/dib.h"
#include "platform/framework/wnd.h"
#include "platform/ui/messages.h"

namespace home {

namespace {

// Posted with the address of the item's own m_Info as LPARAM, so the item has to stay alive until
// the main window has handled the message.
constexpr UINT kOpenContentMessage = WM_APP + 510;

// Extensions the desktop would run rather than show.
bool IsProgramName(const std::string& path) {
  // The entries are lower case and carry their dot, because the extension is lowered before the
  // comparison: "Setup.EXE" matches ".exe".
  static const char* const kPrograms[] = {".desktop", ".sh", ".bash", ".py", ".pl", ".exe", ".com", ".bat",
                                          ".cmd",     ".jar", ".run", ".bin", ".appimage", ".lnk", ".msi", ".scr"};
  const std::string ext = plat::ToLowerAscii(plat::fs::ExtensionOf(path));
  return std::any_of(std::begin(kPrograms), std::end(kPrograms), [&](const char* p) { return ext == p; });
}

void DrawShadowedText(CDC* dc, const std::string& text, RECT r, UINT format, COLORREF colour) {
  // The background is judged by a single pixel near the top left corner of r, so it has to be
  // painted before this call and be read before either text pass covers it.
  const COLORREF shadow = ShadowColor(colour, dc->GetPixel(r.left + 1, r.top + 1));
  dc->SetBkMode(TRANSPARENT);
  // The shadow is one pixel to the left and is drawn first, so that the text proper lies on top.
  // The context keeps the transparent mode and the text colour afterwards.
  RECT s{r.left - 1, r.top, r.right - 1, r.bottom};
  dc->SetTextColor(shadow);
  dc->DrawText(text, &s, format);
  dc->SetTextColor(colour);
  dc->DrawText(text, &r, format);
}

// The chips' colours where the design ships no chip picture.
COLORREF ChipColour(int chip) {
  static const COLORREF kChips[12] = {RGB(214, 78, 78),  RGB(224, 140, 60), RGB(214, 190, 60), RGB(140, 190, 70),
                                      RGB(70, 170, 90),  RGB(60, 170, 160), RGB(70, 150, 210), RGB(80, 100, 200),
                                      RGB(130, 90, 190), RGB(190, 90, 170), RGB(150, 120, 90), RGB(120, 130, 140)};
  // Chips count from 1: chip 1 takes entry 0 and chip 12 entry 11. Adding 12 before the remainder
  // keeps chip 0 in range, as entry 11.
  return kChips[std::size_t((chip - 1 + 12) % 12)];
}

// The file a "file:" address names, as the opener reads it: without query and fragment,
// %-escapes decoded.
std::string FilePathOfAddress(std::string_view rest) {
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Gives the value of a hex digit in either case, or -1 for any other character, which is how the
  // loop below tells a real escape from a plain percent sign.
  auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // An escape needs two hex digits after the sign, otherwise the sign is kept as it stands:
    // "a%20b" becomes "a b", while "50%" and "%zz" stay unchanged. The decoded character is not
    // read again, so "%2541" gives "%41".
    if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
      path += char(hex(rest[i + 1]) * 16 + hex(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

}  // namespace

// Returns the centred rectangle, relative to the cell, that holds the picture in its own
// proportions. It shrinks but never enlarges: 400x300 in a 100x100 cell gives 100x75 at top 12,
// and 20x10 stays 20x10 at left 40, top 45. A side of zero or less gives an empty rectangle, which
// callers test for.
RECT FitToCell(int w, int h, int cw, int ch) {
  if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return RECT{0, 0, 0, 0};
  // 64-bit, since the product of two int sides can overflow an int.
  std::int64_t fw = w, fh = h;
  if (fw > cw) {
    // At least 1, so a very long thin picture does not vanish: 1000x2 in a width of 100 would
    // round down to a height of 0.
    fh = std::max<std::int64_t>(1, fh * cw / fw);
    fw = cw;
  }
  if (fh > ch) {
    fw = std::max<std::int64_t>(1, fw * ch / fh);
    fh = ch;
  }
  const int left = int((cw - fw) / 2), top = int((ch - fh) / 2);
  return RECT{left, top, left + int(fw), top + int(fh)};
}

// Tries the forms in order: text in double quotes, text in round brackets, the first word before
// '<', then everything up to a space or '@'. An opening quote or bracket without its partner falls
// through to the next form.
std::string MailDisplayName(const std::string& sender) {
  const std::size_t q1 = sender.find('"');
  if (q1 != std::string::npos) {
    const std::size_t q2 = sender.find('"', q1 + 1);
    if (q2 != std::string::npos) return sender.substr(q1 + 1, q2 - q1 - 1);
  }
  const std::size_t p1 = sender.find('(');
  if (p1 != std::string::npos) {
    const std::size_t p2 = sender.find(')', p1 + 1);
    if (p2 != std::string::npos) return sender.substr(p1 + 1, p2 - p1 - 1);
  }
  const std::size_t lt = sender.find('<');
  if (lt != std::string::npos) {
    const std::string before = sender.substr(0, lt);
    // Only the first word is kept, so "News Desk <desk>" gives "News". A sender that starts with
    // '<' gives an empty name, and the mail item then draws no name.
    return before.substr(0, before.find_first_of(" \t"));
  }
  const std::size_t end = sender.find_first_of(" @");
  if (end != std::string::npos) return sender.substr(0, end);
  return sender;
}

bool IsLocalPath(const std::string& target) {
  const std::size_t colon = target.find(':');
  // A colon at index 1 is a drive letter, as in "C:\Work", so it still counts as a path; in
  // "mailto:" it stands at index 6 and marks a scheme.
  return colon == std::string::npos || colon <= 1;
}

// Returns the reason a target must not be opened, or an empty string when nothing speaks against
// it. A "file:" address is turned into its path first, so that it meets the same tests as a plain
// path.
std::string RefusalOf(const std::string& target) {
  if (target.empty()) return "empty";
  if (target.front() == '-') return "looks like an option";
  std::string path;
  if (IsLocalPath(target)) {
    path = target;
  } else {
    const std::string scheme = plat::ToLowerAscii(target.substr(0, target.find(':')));
    if (scheme != "file") return {};  // an address: the desktop's handler for its scheme
    path = FilePathOfAddress(target.substr(5));
    while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.erase(0, 1);
    if (path.empty()) return "empty";
  }
  if (IsProgramName(path)) return "a program";
  // front() needs a path that is not empty; both branches above have made sure of that.
  const std::string host = path.front() == '/' ? path : plat::fs::ToHostPath(path);
  std::error_code ec;
  const auto status = std::filesystem::status(host, ec);
  // Only regular files are tested, because directories carry execute bits as well and would all be
  // refused. status() follows links, so a link to an executable is judged by its destination. A
  // failed lookup, such as a missing file, is not a reason to refuse here.
  if (!ec && std::filesystem::is_regular_file(status) &&
      (status.permissions() & (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                               std::filesystem::perms::others_exec)) != std::filesystem::perms::none)
    return "an executable file";
  return {};
}

bool OpenTarget(const std::string& target) {
  // This also turns away an empty target, which the front() call below relies on.
  if (!RefusalOf(target).empty()) return false;
  // A local file goes to the opener by its host path, so the desktop finds it.
  if (IsLocalPath(target) && target.front() != '/') {
    const std::string host = plat::fs::ToHostPath(target);
    return !host.empty() && kit::OpenLinkOnDesktop(host);
  }
  return kit::OpenLinkOnDesktop(target);
}

COLORREF ShadowColor(COLORREF text, COLORREF background) {
  // Brightness from 0 to 255, with weights in thousandths that add up to 1000.
  auto luma = [](COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; };
  // Moves the text colour half-way towards the background's brightness. White on black gives (0 -
  // 255) / 2 = -127, so each channel becomes 128, a mid grey. The clamp keeps strongly coloured
  // channels from wrapping round in a BYTE.
  const int shift = (luma(background) - luma(text)) / 2;
  auto channel = [shift](int v) { return BYTE(std::clamp(v + shift, 0, 255)); };
  return RGB(channel(GetRValue(text)), channel(GetGValue(text)), channel(GetBValue(text)));
}

namespace {

// `picture` itself when it fits in kMostPictureSide, else a shrunk copy (the original freed).
HBITMAP KeptSmall(HBITMAP picture) {
  // big owns the picture from here on: Detach hands it back unchanged, and every other return
  // frees it, including the one where the small bitmap cannot be made.
  CBitmap big;
  big.Attach(picture);
  BITMAP b{};
  if (!picture || !big.GetBitmap(&b) || (b.bmWidth <= kMostPictureSide && b.bmHeight <= kMostPictureSide))
    return static_cast<HBITMAP>(big.Detach());
  const RECT fit = FitToCell(b.bmWidth, b.bmHeight, kMostPictureSide, kMostPictureSide);
  const int w = std::max(1, int(fit.right - fit.left)), h = std::max(1, int(fit.bottom - fit.top));
  CDC from, to;
  from.CreateCompatibleDC(nullptr);
  to.CreateCompatibleDC(nullptr);
  CBitmap small;
  if (!small.Attach(::CreateCompatibleBitmap(nullptr, w, h))) return nullptr;
  {
    // The guards end with this block, so both bitmaps are out of their contexts before one is
    // handed to the caller and the other is deleted; GDI does not delete a bitmap that is still
    // selected.
    CSelectGuard read(from, big);
    CSelectGuard write(to, small);
    to.SetStretchBltMode(HALFTONE);
    to.StretchBlt(0, 0, w, h, &from, 0, 0, b.bmWidth, b.bmHeight, SRCCOPY);
  }
  return static_cast<HBITMAP>(small.Detach());
}

}  // namespace

// Returns a bitmap the caller owns, no side longer than kMostPictureSide unless its size cannot be
// read, or null when there is nothing to show.
HBITMAP LoadPicture(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string host = path.front() == '/' ? path : plat::fs::ToHostPath(path);
  // Only a plain file: a pipe would hold this thread until a writer came.
  if (host.empty() || !plat::fs::IsFile(host)) return nullptr;
  const std::string ext = plat::ToLowerAscii(plat::fs::ExtensionOf(host));
  if (ext == ".jpg" || ext == ".jpeg") {
    // Decoded no larger than it is kept: a camera photo is never held at its full size.
    HGLOBAL block = DecJpeg_DecodeFile(host.c_str(), kMostPictureSide, kMostPictureSide, 24);
    if (!block) return nullptr;
    HBITMAP bitmap = nullptr;
    const std::size_t size = plat::GlobalSize(block);
    const auto* dib = static_cast<const BITMAPINFO*>(plat::GlobalLock(block));
    // The header is read only when the block is locked and larger than a header. At 24 bits there
    // is no colour table, so the pixels start right after biSize bytes.
    if (dib && size > sizeof(BITMAPINFOHEADER)) {
      const int width = dib->bmiHeader.biWidth, height = dib->bmiHeader.biHeight;
      bitmap = ::CreateCompatibleBitmap(nullptr, width, height);
      if (bitmap)
        ::SetDIBits(nullptr, bitmap, 0, UINT(height), reinterpret_cast<const BYTE*>(dib) + dib->bmiHeader.biSize, dib,
                    DIB_RGB_COLORS);
    }
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
    // bitmap is still null if the block was unusable, and KeptSmall passes null through.
    return KeptSmall(bitmap);
  }
  const auto bytes = plat::fs::ReadFile(host, 64u << 20);
  if (!bytes) return nullptr;
  return KeptSmall(gfx::LoadBitmapFromBmp(*bytes));
}

// --- CFenItem ----------------------------------------------------------------------------

void CFenItem::SetPicture(HBITMAP picture) {
  // The fitted copy belongs to the old picture and must go with it. Ownership of the new bitmap
  // passes to the item, and null simply leaves the item without a picture.
  m_Fitted.DeleteObject();
  m_FittedCell = SIZE{0, 0};
  m_Picture.DeleteObject();
  m_PictureWidth = m_PictureHeight = 0;
  m_PictureFromFile = false;
  if (!picture) return;
  m_Picture.Attach(picture);
  BITMAP b{};
  if (m_Picture.GetBitmap(&b)) m_PictureWidth = b.bmWidth, m_PictureHeight = b.bmHeight;
}

void CFenItem::LoadPictureFromFile() {
  SetPicture(ReadPicture());
  // Set after SetPicture, which clears it. The flag tells Draw that the full picture can be read
  // again and so need not be kept.
  m_PictureFromFile = true;
}

void CFenItem::DrawBitmap(CDC* dc, HBITMAP bitmap, int x, int y, int w, int h, CDC* scratch) {
  BITMAP b{};
  if (!bitmap || !::GetObject(bitmap, sizeof b, &b) || !scratch) return;
  const RECT fit = FitToCell(b.bmWidth, b.bmHeight, w, h);
  if (fit.right <= fit.left) return;
  CSelectGuard use(*scratch, bitmap);
  dc->SetStretchBltMode(HALFTONE);
  dc->StretchBlt(x + fit.left, y + fit.top, fit.right - fit.left, fit.bottom - fit.top, scratch, 0, 0, b.bmWidth,
                 b.bmHeight, SRCCOPY);
}

// Scaling is done only when the cell size changes or no fitted copy exists; other calls are a
// plain copy. m_PictureWidth and m_PictureHeight outlive the released bitmap.
void CFenItem::Draw(CDC* dc, int x, int y, int w, int h, CDC* scratch) {
  if (!HasPicture() || !scratch) return;
  if (m_FittedCell.cx != w || m_FittedCell.cy != h || !m_Fitted.GetSafeHandle()) {
    if (!m_Picture.GetSafeHandle()) {  // fitted to another cell before: read again
      LoadPictureFromFile();
      if (!HasPicture()) return;
    }
    m_FittedRect = FitToCell(m_PictureWidth, m_PictureHeight, w, h);
    const int fw = m_FittedRect.right - m_FittedRect.left, fh = m_FittedRect.bottom - m_FittedRect.top;
    m_Fitted.DeleteObject();
    m_FittedCell = SIZE{w, h};
    if (fw <= 0 || fh <= 0) return;
    m_Fitted.CreateCompatibleBitmap(*dc, fw, fh);
    CDC fitted;
    fitted.CreateCompatibleDC(dc);
    // These guards close with the if block, which frees m_Picture for deletion below and scratch
    // for the final copy.
    CSelectGuard into(fitted, m_Fitted);
    CSelectGuard from(*scratch, m_Picture);
    fitted.SetStretchBltMode(HALFTONE);
    fitted.StretchBlt(0, 0, fw, fh, scratch, 0, 0, m_PictureWidth, m_PictureHeight, SRCCOPY);
  }
  // Only a picture that came from a file is dropped once fitted; one given through SetPicture
  // could not be fetched again for another cell size.
  if (m_PictureFromFile && m_Fitted.GetSafeHandle()) m_Picture.DeleteObject();
  if (!m_Fitted.GetSafeHandle()) return;
  CSelectGuard use(*scratch, m_Fitted);
  dc->BitBlt(x + m_FittedRect.left, y + m_FittedRect.top, m_FittedRect.right - m_FittedRect.left,
             m_FittedRect.bottom - m_FittedRect.top, scratch, 0, 0, SRCCOPY);
}

void CFenItem::DrawCaption(CDC* dc, int x, int y, int w, int h, HFONT font, COLORREF text) {
  if (m_Caption.empty() || w <= 2 || h <= 0) return;
  CSelectGuard useFont(*dc, font);
  // Measuring and drawing must use the same flags, or the lines would wrap differently from what
  // was measured.
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;
  RECT measure{x, y, x + w, y + h};
  dc->DrawText(m_Caption, &measure, format | DT_CALCRECT);
  RECT r{x, y, x + w, y + h};
  const int textHeight = measure.bottom - measure.top;
  // Centred by hand, since DT_VCENTER works on single lines only: text 26 high in a cell of 40
  // starts 7 down. Taller text starts at the top edge.
  if (textHeight < h) r.top = y + (h - textHeight) / 2;
  DrawShadowedText(dc, m_Caption, r, format, text);
}

// --- CLinkItem ---------------------------------------------------------------------------

CLinkItem::CLinkItem(std::string caption, std::string target, std::string imagePath) {
  m_Caption = std::move(caption);
  m_Target = std::move(target);
  m_ImagePath = std::move(imagePath);
}

void CLinkItem::Open() { OpenTarget(m_Target); }

HBITMAP CLinkItem::ReadPicture() const {
  // A relative picture path is the program folder's: resolved here, never through the
  // process's current directory, which other threads use.
  std::string path = m_ImagePath;
  if (!path.empty() && !plat::fs::IsAbsoluteSystemPath(path)) {
    std::string program;
    if (settings::GetProgramFolder(program)) path = plat::fs::JoinPath(program, path);
  }
  return home::LoadPicture(path);
}

// --- CNewsItem ---------------------------------------------------------------------------

CNewsItem::CNewsItem(int kind, std::string caption, std::string target)
    : CLinkItem(std::move(caption), std::move(target)), m_Kind(kind) {}

CNewsItem::CNewsItem(int kind) : CLinkItem({}, {}), m_Kind(kind) {
  // The stored names count from 1, so kind 0 reads m_FenNewsName1 and m_FenNewsLink1.
  const std::string n = std::to_string(kind + 1);
  m_Caption = settings::GetRegString(settings::kMachineKey, settings::kSection, ("m_FenNewsName" + n).c_str());
  m_Target = settings::GetRegString(settings::kMachineKey, settings::kSection, ("m_FenNewsLink" + n).c_str());
}

// Builds the picture once and keeps it; later calls return the same bitmap whatever skin they
// pass. The item still owns it, so the caller must not delete it.
HBITMAP CNewsItem::Render(CDC* like, const Skin& s) {
  if (m_Rendered.GetSafeHandle()) return m_Rendered;
  const int cw = s.cellWidth, ch = s.cellHeight;
  const SIZE up = [&] {
    BITMAP b{};
    return s.upLine && ::GetObject(s.upLine, sizeof b, &b) ? SIZE{b.bmWidth, b.bmHeight} : SIZE{0, 0};
  }();
  const int width = 2 * cw, height = ch + up.cy + 1;
  CDC dc, src;
  dc.CreateCompatibleDC(like);
  src.CreateCompatibleDC(like);
  m_Rendered.CreateCompatibleBitmap(like ? HDC(*like) : nullptr, width, height);
  CSelectGuard use(dc, m_Rendered);
  COLORREF line = RGB(0, 0, 0);
  if (s.baseTitle) {
    CSelectGuard title(src, s.baseTitle);
    line = src.GetPixel(0, 0);
  }
  dc.FillSolidRect(RECT{0, 0, width, height}, line);
  // Stretches to the full size given, unlike DrawBitmap, which keeps proportions and never
  // enlarges. A missing skin bitmap is skipped and leaves the fill colour visible.
  auto blit = [&](HBITMAP b, int x, int y, int w, int h) {
    BITMAP info{};
    if (!b || !::GetObject(b, sizeof info, &info)) return;
    CSelectGuard u(src, b);
    dc.StretchBlt(x, y, w, h, &src, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  };
  blit(s.baseImage, 0, 0, cw, ch);
  if (s.icon) DrawBitmap(&dc, s.icon, 1, 1, cw - 2, ch - 2, &src);
  blit(s.baseTitle, cw, 0, cw, ch);
  // Drawn after the title base, because the caption's shadow is worked out from a pixel already on
  // the surface.
  DrawCaption(&dc, cw + 1, 1, cw - 2, ch - 2, s.font, s.text);
  // The line under both cells, then the up line: its first square as it is, the rest stretched.
  if (s.upLine && up.cx > up.cy) {
    CSelectGuard u(src, s.upLine);
    dc.BitBlt(0, ch + 1, up.cy, up.cy, &src, 0, 0, SRCCOPY);
    dc.StretchBlt(up.cy, ch + 1, width - up.cy, up.cy, &src, up.cy, 0, up.cx - up.cy, up.cy, SRCCOPY);
  }
  if (s.corner011) {
    CSelectGuard u(src, s.corner011);
    // Its size is the up line's height, so without an up line nothing is copied.
    dc.BitBlt(cw, ch + 1, up.cy, up.cy, &src, 0, 0, SRCCOPY);
  }
  return m_Rendered;
}

// --- CFenContentItem ---------------------------------------------------------------------

CFenContentItem::CFenContentItem(const CLibItemInfo& info, HWND mainWindow) : m_Info(info), m_MainWindow(mainWindow) {}

namespace {

// A content's thumbnail as the library keeps it: its cache file, or the first picture decoded
// and the cache file written. Null when the content has no picture.
HBITMAP LibraryThumbnail(const CLibItemInfo& info) {
  libview::Thumbnail t;
  if (!libview::ThumbnailWorker::Make({info.key, info.filePath, info.thumbnailPath}, &t)) return nullptr;
  return libview::ThumbnailBitmap(t);
}

}  // namespace

void CFenContentItem::LoadThumbnail() {
  m_Caption = m_Info.title;
  // Both fields are set before loading, because ReadPicture chooses its source by comparing
  // m_ImagePath with the content's file path.
  m_ImagePath = m_Info.thumbnailPath;
  LoadPictureFromFile();
}

HBITMAP CFenContentItem::ReadPicture() const {
  // Pictures show their own file; other contents the library's thumbnail.
  if (m_ImagePath.empty() || m_ImagePath == m_Info.filePath) return home::LoadPicture(m_ImagePath);
  return LibraryThumbnail(m_Info);
}

void CFenContentItem::Draw(CDC* dc, int x, int y, int w, int h, CDC* scratch) {
  CFenItem::Draw(dc, x, y, w, h, scratch);
  // The mark does not depend on the picture: it appears even when the base class had nothing to
  // draw. Its rows shrink from 13 pixels to 1.
  if (!m_Info.unwatched) return;
  // The unwatched mark over the top left corner: a dark triangle ANDed in.
  for (int i = 0; i < 13; ++i) dc->FillSolidRect(RECT{x, y + i, x + 13 - i, y + i + 1}, RGB(200, 40, 40));
}

void CFenContentItem::Open() {
  if (m_MainWindow) ::PostMessage(m_MainWindow, kOpenContentMessage, 0, LPARAM(&m_Info));
}

// --- CMailItem ---------------------------------------------------------------------------

CMailItem::CMailItem() { m_Caption = kMailReceivingCaption; }

void CMailItem::SetCaption(const std::string& subject) {
  // The cached picture can stay, as Draw paints only the chip and the sender into it.
  m_Caption = subject;
  m_Changed = true;
}

void CMailItem::SetSender(const std::string& sender) {
  m_Sender = sender;
  m_Cache.DeleteObject();
  m_Changed = true;
}

void CMailItem::SetChip(int number) {
  // Any number is folded into 1 to 12: 0 gives 1, 12 gives 1 again, and -1 gives 12. The second
  // remainder is needed because C++ keeps the sign of a negative one.
  m_Chip = ((number % 12) + 12) % 12 + 1;
  m_Cache.DeleteObject();
  m_Changed = true;
}

void CMailItem::Draw(CDC* dc, int x, int y, int w, int h, CDC* scratch) {
  if (w <= 0 || h <= 0 || !scratch) return;
  // The chip and the name are painted once and reused until SetSender or SetChip deletes the
  // cache.
  if (!m_Cache.GetSafeHandle()) {
    CDC cache;
    cache.CreateCompatibleDC(dc);
    m_Cache.CreateCompatibleBitmap(*dc, w, h);
    CSelectGuard use(cache, m_Cache);
    std::string program;
    HBITMAP chip = nullptr;
    if (settings::GetProgramFolder(program))
      chip = home::LoadPicture(plat::fs::JoinPath(plat::fs::JoinPath(program, "DefaultThumbnail"),
                                                  "MailChip" + std::to_string(m_Chip) + ".bmp"));
    if (chip) {
      CBitmap owned;
      owned.Attach(chip);
      BITMAP b{};
      owned.GetBitmap(&b);
      CSelectGuard c(*scratch, owned);
      cache.SetStretchBltMode(HALFTONE);
      cache.StretchBlt(0, 0, w, h, scratch, 0, 0, b.bmWidth, b.bmHeight, SRCCOPY);
    } else {
      cache.FillSolidRect(RECT{0, 0, w, h}, ChipColour(m_Chip));
    }
    const std::string name = MailDisplayName(m_Sender);
    if (!name.empty()) {
      // A new memory context starts with the system font, so the font selected in the target is
      // carried over.
      HGDIOBJ font = ::GetCurrentObject(*dc, OBJ_FONT);
      CSelectGuard f(cache, font);
      // The name takes the bottom quarter: in a cell 48 high, rows 36 to 47.
      DrawShadowedText(&cache, name, RECT{2, h * 3 / 4, w - 2, h}, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
                       RGB(255, 255, 255));
    }
  }
  DrawBitmap(dc, m_Cache, x, y, w, h, scratch);
}

void CMailItem::Open() { kit::OpenMailOnDesktop(); }

}  // namespace home
