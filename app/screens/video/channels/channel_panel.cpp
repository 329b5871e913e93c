/*
 * Draws one channel or input entry and repaints it only when its title or tuned state differs from
 * what is stored. AssignEntry has to come first, since painting and clicks do nothing without an
 * entry. Refresh stores what the host reports and OnPaint draws from those fields, asking the host
 * again only for the input counts behind an input's label.
 */
#include "app/screens/video/channels/channel_panel.h"

#include <algorithm>
#include <utility>

#include "app/common/kit/lists/list_skin.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/channels/channel_host.h"
#include "app/screens/video/channels/channel_rows.h"
#include "platform/resources/resources.h"

namespace {
constexpr UINT kFontFaceString = 2012;
constexpr int kLabelLeft = 5;

std::string TrimRight(std::string s) {
  // For a string of blanks only, the search gives npos; npos + 1 wraps to 0 and the whole string
  // is erased.
  s.erase(s.find_last_not_of(" \t\r\n") + 1);
  return s;
}
}  // namespace

CChannelPanel::CChannelPanel() {
  // The face name comes from the string resources, with a built-in name used when the lookup gives
  // null.
  const char* face = plat::res::FindString(kFontFaceString);
  font_.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                   face ? face : "ＭＳ Ｐゴシック");
}

void CChannelPanel::AssignEntry(const chtable::ChannelTableEntry& entry) {
  entry_ = entry;
  hasEntry_ = true;
  std::string title;
  if (video::ChannelHost().CurrentTitle(entry_.number, title)) title_ = TrimRight(title);
}

BOOL CChannelPanel::Create(CWnd* parent, UINT id) {
  return CStatic::Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), parent, id);
}

void CChannelPanel::Refresh() {
  const video::CChannelHost& host = video::ChannelHost();
  bool changed = false;
  std::string title;
  if (host.CurrentTitle(entry_.number, title)) {
    // Compared as stored: a title with trailing blanks would otherwise repaint every second.
    title = TrimRight(std::move(title));
    if (title != title_) {
      title_ = std::move(title);
      changed = true;
    }
  }
  const int current = host.GetChannel(0) == entry_.number ? 1 : 0;
  if (current != current_) changed = true;
  current_ = current;
  // The new state is stored even without a window, ready for the first paint. With one,
  // UpdateWindow paints at once instead of leaving it to the message queue.
  if (changed && m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CChannelPanel::OnLButtonDown(UINT flags, CPoint p) {
  CStatic::OnLButtonDown(flags, p);
  if (!hasEntry_) return;
  video::CChannelHost& host = video::ChannelHost();
  // A click on the entry already tuned sends nothing to the host.
  if (host.GetChannel(0) != entry_.number) host.SelectChannel(DWORD(entry_.number), 0);
}

std::string CChannelPanel::Label() const {
  // The high 16 bits give the kind and the low 16 the number: 0x00020001 splits into kind 2,
  // number 1. Going through unsigned keeps the shift from copying a sign bit.
  const int kind = int(unsigned(entry_.number) >> 16), n = entry_.number & 0xFFFF;
  if (kind != video::kCompositeKind && kind != video::kSVideoKind) return video::ChannelText(unsigned(n), entry_.name);
  WORD composite = 0, svideo = 0;
  video::ChannelHost().GetVideoInputCount(&composite, &svideo, 0);
  if (settings::IsSVideoUnsupported()) svideo = 0;
  return video::InputText(kind, n, kind == video::kCompositeKind ? composite : svideo);
}

void CChannelPanel::OnPaint() {
  CPaintDC dc(this);
  if (!hasEntry_) return;
  COLORREF colours[5] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)};
  kit::GetListColors(colours);
  const COLORREF background = current_ ? kCurrentBackground : colours[0];
  // The tuned panel has a fixed light background, so its text is black whatever the skin's text
  // colour is.
  const COLORREF text = current_ ? RGB(0, 0, 0) : colours[2];
  CRect client;
  GetClientRect(&client);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(text);
  CSelectGuard use(dc, font_);
  dc.FillSolidRect(client, background);

  // The label's room is measured from the sample, not from the label, so titles start at the same
  // x in all panels of sufficient width.
  const int w = dc.GetTextExtent(kLabelSample).cx;
  CRect label(kLabelLeft, 0, kLabelLeft + std::min(w, client.Width()), client.Height());
  dc.DrawText(Label(), &label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_LEFT);
  const int kind = int(unsigned(entry_.number) >> 16);
  // An input has no programme title, so its label is all there is to draw.
  if (kind == video::kCompositeKind || kind == video::kSVideoKind) return;

  // The title wraps in the rest, centred vertically by its measured height.
  constexpr UINT kTitleFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS;
  CRect title(w, client.top, client.right, client.bottom);
  if (title.Width() <= 0) return;
  CDC measure;
  measure.CreateCompatibleDC(&dc);
  int height = 0;
  {
    CSelectGuard useMeasure(measure, font_);
    // Measured on a copy, because the title's own rectangle is still needed for the centring and
    // the drawing.
    CRect r = title;
    height = measure.DrawText(title_, &r, kTitleFormat);
  }
  // Text 24 high in a panel 60 high moves down (60 - 24) / 2 = 18 pixels; text as high as the
  // panel or higher starts at the top.
  if (height < title.Height()) title.top += (title.Height() - height) / 2;
  dc.DrawText(title_, &title, kTitleFormat);
}
