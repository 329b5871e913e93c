/*
 * Builds a row of skin buttons, a seek bar and their tooltips from a table, then finds them again
 * by command id. Create comes first, since Reload and LoadSeekBar use the seek bar without
 * checking it. The lookups give null for an unknown id, and the methods that show, place, measure
 * or switch a control accept that and do nothing or return a width of 0.
 */
#include "app/screens/video/pane/skin_button_row.h"

#include <algorithm>
#include <string>

#include "app/common/kit/buttons/tri_image_button.h"

namespace video {
namespace {
std::string N(const char* base, const char* suffix) { return std::string(base) + suffix; }
}  // namespace

void SkinButtonRow::LoadSets(CBButtonEx* b, const SkinButtonSpec& s) {
  b->SetImages(N(s.images, "U").c_str(), N(s.images, "D").c_str(), N(s.images, "F").c_str(), N(s.images, "X").c_str());
  auto* b2 = dynamic_cast<CBButtonEx2*>(b);
  // A third set is loaded only for a spec that also has a second, because the function ends here
  // without one.
  if (!b2 || !s.second) return;
  const std::string x = N(s.images, "X");
  // For images "A_" and the single second image "B" the faces are B, B, B and A_X.
  if (s.secondSingle) b2->SetImages2(s.second, s.second, s.second, x.c_str());
  else
    b2->SetImages2(N(s.second, "U").c_str(), N(s.second, "D").c_str(), N(s.second, "F").c_str(),
                   N(s.second, "X").c_str());
  auto* b3 = dynamic_cast<CTriImageButton*>(b);
  if (!b3 || !s.third) return;
  if (s.thirdSingle) b3->SetImages3(s.third, s.third, s.third, x.c_str());
  else
    b3->SetImages3(N(s.third, "U").c_str(), N(s.third, "D").c_str(), N(s.third, "F").c_str(), N(s.third, "X").c_str());
}

void SkinButtonRow::LoadSeekBar() {
  seekBar->SetBackgroundImages("SEEK_BAR_BG_U", "SEEK_BAR_BG_U", "SEEK_BAR_BG_U", "SEEK_BAR_BG_U");
  seekBar->SetThumbImages("SEEK_BAR_TB_U", "SEEK_BAR_TB_D", "SEEK_BAR_TB_F", "SEEK_BAR_TB_X");
}

void SkinButtonRow::Create(CWnd* pane, std::span<const SkinButtonSpec> specs, UINT seekBarId, const char* seekBarTip,
                           int maximum, int page, UINT disabledId) {
  seekBarId_ = seekBarId;
  for (const SkinButtonSpec& s : specs) {
    std::unique_ptr<CBButtonEx> b;
    // The third set is tested first: a spec with both sets would otherwise get a CBButtonEx2,
    // which cannot take the third.
    if (s.third) b = std::make_unique<CTriImageButton>();
    else if (s.second) b = std::make_unique<CBButtonEx2>();
    else b = std::make_unique<CBButtonEx>();
    // The default `disabledId` of 0 disables nothing as long as no spec uses id 0.
    const DWORD disabled = s.id == disabledId ? WS_DISABLED : 0;
    b->Create(s.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | disabled, RECT{0, 0, 1, 1}, pane, s.id);
    LoadSets(b.get(), s);
    b->SizeToImage();
    b->SetHover(TRUE);
    buttons[s.id] = std::move(b);
  }
  seekBar = std::make_unique<CSkinSliderCtrl>();
  seekBar->Create(WS_VISIBLE | TBS_HORZ, RECT{0, 0, 100, 17}, pane, seekBarId);
  seekBar->m_bHoverEnabled = TRUE;
  LoadSeekBar();
  seekBar->SetRange(0, maximum, TRUE);
  seekBar->SetPageSize(page);
  tips = std::make_unique<CToolTipCtrl>();
  // Comes last because the tools are the finished windows. If the tooltip window fails, the row
  // works without tips, but `tips` is still not null.
  if (tips->Create(pane, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
    for (const SkinButtonSpec& s : specs) tips->AddTool(buttons[s.id].get(), s.tip);
    tips->AddTool(seekBar.get(), seekBarTip);
    tips->Activate(TRUE);
  }
}

void SkinButtonRow::Reload(std::span<const SkinButtonSpec> specs) {
  for (const SkinButtonSpec& s : specs) {
    // Expects specs whose ids were given to Create: operator[] would add a null entry for a new
    // id, and LoadSets would then use it.
    CBButtonEx* b = buttons[s.id].get();
    LoadSets(b, s);
    // New images may differ in size. Positions are not touched, so a changed width calls for
    // another PlaceRow.
    b->SizeToImage();
  }
  LoadSeekBar();
}

CBButtonEx* SkinButtonRow::Button(UINT id) const {
  auto it = buttons.find(id);
  return it == buttons.end() ? nullptr : it->second.get();
}

CWnd* SkinButtonRow::Control(UINT id) const {
  // Before Create the stored id is 0 and the seek bar null, so the lookup falls through to the
  // buttons.
  return id == seekBarId_ && seekBar ? static_cast<CWnd*>(seekBar.get()) : Button(id);
}

void SkinButtonRow::Show(UINT id, bool enabled, bool visible) const {
  CWnd* w = Control(id);
  if (!w || !w->m_hWnd) return;
  ::EnableWindow(w->m_hWnd, enabled);
  ::ShowWindow(w->m_hWnd, visible ? SW_SHOWNA : SW_HIDE);
}

void SkinButtonRow::Place(UINT id, int x, int y) const {
  // Looks among the buttons only; the seek bar's id moves nothing.
  if (CWnd* w = Button(id); w && w->m_hWnd)
    ::SetWindowPos(w->m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int SkinButtonRow::Width(UINT id) const {
  CWnd* w = Button(id);
  CRect r;
  if (w && w->m_hWnd) w->GetWindowRect(&r);
  return int(r.Width());
}

void SkinButtonRow::PlaceRow(std::span<const std::pair<UINT, int>> row, int x0, int y) const {
  int right = x0;
  for (auto [id, offset] : row) {
    // With x0 100, offsets 0, 40, 80 and widths 50, 30, 30 the buttons land at 100, 150 and 180:
    // the second is pushed by 10 and the third is back on its slot.
    const int x = std::max(x0 + offset, right);
    Place(id, x, y);
    right = x + Width(id);
  }
}

void SkinButtonRow::SetMode(UINT id, int mode) {
  auto* b = dynamic_cast<CBButtonEx2*>(Button(id));
  // A plain CBButtonEx has no mode, so it is left alone like a missing button.
  if (!b || b->m_Mode == mode) return;
  b->m_Mode = mode;
  b->Invalidate(FALSE);
}

}  // namespace video
