/*
 * Links the guide's views to their surroundings: one function climbs the parent windows to the
 * nearest content frame, the other saves the grid's selection in the application object and then
 * initialises the document's views again.
 */
#include "app/guide/views/guide_frame.h"

#include <vector>

#include "app/guide/views/program_list_view.h"
#include "app/shell/frame/tarvo_epg_app.h"

namespace guideview {

IGuideContentFrame* FindContentFrame(const CWnd* w) {
  for (HWND h = w && w->m_hWnd ? ::GetParent(w->m_hWnd) : nullptr; h; h = ::GetParent(h))
    if (auto* f = dynamic_cast<IGuideContentFrame*>(CWnd::FromHandlePermanent(h))) return f;
  return nullptr;
}

void ResetGuidePanes(CDocument* doc) {
  if (doc == nullptr) return;
  CTarvoEPGApp* app = TarvoApp();
  for (CView* v : doc->Views())
    if (auto* grid = dynamic_cast<CProgramListView*>(v); grid && app && !grid->m_Columns.empty()) {
      const GridSelection s = grid->GetSelection();
      app->m_Time = s.minute;
      app->m_Channel = s.column;
      app->m_ChannelName = s.name;
    }
  // Loops over a copy, so an OnInitialUpdate that changes the document's view list cannot upset
  // the iteration.
  for (CView* v : std::vector<CView*>(doc->Views())) v->OnInitialUpdate();
}

}  // namespace guideview
