/*
 * Builds the hour column as a stack of caption child windows, one for each hour slot of the host's
 * current day, and paints just the background and a line at the right edge itself. The initial
 * update does the building and can run again, since it drops the old captions first. One running
 * sum of slot heights gives each caption its top and, at the end, the scroll height, which keeps
 * the column in step with the slots.
 */
#include "app/screens/guide/views/time_view.h"

#include <cstdio>

#include "app/screens/guide/views/guide_skin.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "platform/framework/window_class.h"

namespace guideview {

namespace {
constexpr const char* kTimeClass = "TarvoEpgHours";
}

IMPLEMENT_DYNCREATE(CTimeView, CScrollView)

CTimeView::CTimeView() {
  // The colours are read once, here; a later change of the palette does not reach a view that
  // already exists.
  const EpgColours c = GetEpgColours();
  background_.CreateSolidBrush(c.c[4]);
  line_ = c.c[3];
}

BOOL CTimeView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r, CWnd* parent,
                         UINT id) {
  fw::RegisterWindowClass(kTimeClass);
  // The caller's class name is ignored for the column's own. WS_CLIPCHILDREN keeps the background
  // fill from painting over the captions.
  return CNoScrollView::CreateEx(exStyle, kTimeClass, title, (style & ~WS_BORDER) | WS_CLIPCHILDREN, r, parent, id);
}

void CTimeView::DestroyLabels() {
  // Windows go before the objects that own them; a label whose window is already gone is just
  // released.
  for (auto& l : m_Labels)
    if (l->m_hWnd) l->DestroyWindow();
  m_Labels.clear();
}

void CTimeView::OnDestroy() {
  DestroyLabels();
  CNoScrollView::OnDestroy();
}

void CTimeView::OnInitialUpdate() {
  m_Follower = kVerticalFollower;
  CNoScrollView::OnInitialUpdate();
  DestroyLabels();
  // Child windows are placed in client coordinates, so the view must be at the top before captions
  // are laid out from y = 0.
  ScrollToPosition({0, 0});
  const auto* doc = dynamic_cast<const CTarvoEPGDoc*>(GetDocument());
  const guide::GuideHost* host = guide::HostOf(doc);
  // From here on an early return leaves the column without captions and its scroll sizes as they
  // were.
  if (doc == nullptr || host == nullptr) return;
  const std::size_t d = std::size_t(host->CurrentDay() < 0 ? 0 : host->CurrentDay());
  if (doc->m_EpgTable.GetDayAt(d) == nullptr) return;
  const int w = doc->m_HourColumnWidth;
  int y = 0;
  for (const guide::CEpgHourSlot* s = doc->m_EpgTable.GetFirstHourSlot(d); s; s = s->GetNext()) {
    char text[8];
    // The start is in minutes and may pass midnight: 1500 / 60 = 25, and 25 % 24 gives "01".
    std::snprintf(text, sizeof text, "%02u", (s->GetStart() / 60) % 24);
    auto label = std::make_unique<CCaptionStatic>();
    label->Create(text, CRect(0, y, w, y + int(s->GetHeight())), this, 0xFFFF);
    m_Labels.push_back(std::move(label));
    y += int(s->GetHeight());
  }
  SetScrollSizes(MM_TEXT, CSize(w, y));
}

BOOL CTimeView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

void CTimeView::OnDraw(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  const CPoint pos = GetScrollPosition();  // the DC is in content coordinates
  // Scrolled to 130 with a client height of 300, the line is drawn from 130 to 430, so it spans
  // the visible part at any position.
  r.OffsetRect(pos.x, pos.y);
  dc->FillSolidRect(CRect(r.right - 2, r.top, r.right, r.bottom), line_);
}

}  // namespace guideview
