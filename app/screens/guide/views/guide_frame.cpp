/*
 * Finds the content frame above a guide view by climbing its window parents, and resets a
 * document's views after saving the grid's selection with the guide host.
 */
#include "app/screens/guide/views/guide_frame.h"

#include <vector>

#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"

namespace guideview {

IGuideContentFrame* FindContentFrame(const CWnd* w) {
  for (HWND h = w && w->m_hWnd ? ::GetParent(w->m_hWnd) : nullptr; h; h = ::GetParent(h))
    if (auto* f = dynamic_cast<IGuideContentFrame*>(CWnd::FromHandlePermanent(h))) return f;
  return nullptr;
}

void ResetGuidePanes(CDocument* doc) {
  if (doc == nullptr) return;
  guide::GuideHost* host = guide::HostOf(doc);
  for (CView* v : doc->Views())
    if (auto* grid = dynamic_cast<CProgramListView*>(v); grid && host && !grid->m_Columns.empty()) {
      const GridSelection s = grid->GetSelection();
      host->Remember({s.minute, s.column, s.name});
    }
  // Loops over a copy of the view list, so a view that joins or leaves the document meanwhile does
  // not upset the iteration.
  for (CView* v : std::vector<CView*>(doc->Views())) v->OnInitialUpdate();
}

}  // namespace guideview
