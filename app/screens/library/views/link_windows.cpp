#include "app/screens/library/views/link_windows.h"

int CLinkCategoryWnd::FillFromLinks(const catalogue::CLinkCollection* links, BOOL reset) {
  if (reset) {
    Clear();
    m_Index.clear();
    m_LinksFilled = FALSE;
  }
  if (m_LinksFilled || !links) return GetCount();
  for (int i = 0; i < links->GetCount(); ++i) {
    const int id = ++m_LastId;
    if (id > int(kLastId) || !AddButton(UINT(id), links->GetCategory(i)->name)) break;
    m_Index[id] = i;
  }
  m_LinksFilled = TRUE;
  return GetCount();
}

int CLinkCategoryWnd::CategoryIndex(int id) const {
  const auto it = m_Index.find(id);
  return it == m_Index.end() ? -1 : it->second;
}

void CLinkContentsWnd::StartLoad(catalogue::CLinkCollection* links, int categoryIndex, BOOL reset) {
  if (reset) {
    Clear();
    m_ByKey.clear();
  }
  m_Links = links;
  m_Category = categoryIndex;
  if (m_hWnd) SetTimer(kLinkTimer, 1);
}

void CLinkContentsWnd::OnTimer(UINT_PTR id) {
  if (id != kLinkTimer) {
    CLibraryContentsWnd::OnTimer(id);
    return;
  }
  KillTimer(kLinkTimer);
  const catalogue::CLinkCategory* category = m_Links ? m_Links->GetCategory(m_Category) : nullptr;
  if (!category || GetCount() > 0) return;
  for (const auto& link : category->items) {
    catalogue::CLibraryContentInfo info;
    info.key = m_NextKey++;
    info.title = link->caption;
    info.name = link->target;
    info.path = link->image;  // the picture the thumbnail is made of
    m_ByKey[info.key] = link.get();
    AddEntry(info, "");
  }
  if (GetSelectedIndex() < 0 && GetCount() > 0) SelectIndex(0);
}

catalogue::CLinkItem* CLinkContentsWnd::LinkOf(std::int32_t key) const {
  const auto it = m_ByKey.find(key);
  return it == m_ByKey.end() ? nullptr : it->second;
}
