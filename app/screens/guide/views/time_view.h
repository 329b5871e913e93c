// The hour column left of the programme grid: one caption per hour slot of the selected day
// ("05", "06", ...), each as tall as that hour's row of the grid, scrolled with the grid.
#pragma once

#include <memory>
#include <vector>

#include "app/screens/guide/views/no_scroll_view.h"
#include "app/common/kit/popups/caption_static.h"

namespace guideview {

class CTimeView : public CNoScrollView {
  DECLARE_DYNCREATE(CTimeView)
 public:
  CTimeView();
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;

  std::vector<std::unique_ptr<CCaptionStatic>> m_Labels;

 protected:
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

 private:
  void DestroyLabels();
  CBrush background_;
  COLORREF line_ = RGB(128, 128, 128);
};

}  // namespace guideview
