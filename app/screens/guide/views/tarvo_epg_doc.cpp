/*
 * Opens, empties and closes the guide's document around its programme table. A new document takes
 * its sizes and search keyword from the host, runs the base class's start, then gives the table
 * its channel table and measurer before building it. The channel names are refreshed last because
 * they come from the built table. The destructor hands the keyword back to the host.
 */
#include "app/screens/guide/views/tarvo_epg_doc.h"

#include <algorithm>

#include "app/screens/guide/model/guide_names.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/scroll_hint.h"
#include "platform/framework/wait_cursor.h"

IMPLEMENT_DYNAMIC(CTarvoEPGDoc, CDocument)

CTarvoEPGDoc::CTarvoEPGDoc(guide::GuideHost* host) : m_pApp(host) {}

CTarvoEPGDoc::~CTarvoEPGDoc() {
  // The keyword outlives the table: the application saves it at its end.
  if (m_pApp) m_pApp->SetKeyWord(m_EpgTable.searchKeyword);
}

guide::GuideHost* guide::HostOf(const CDocument* doc) {
  const auto* guideDoc = dynamic_cast<const CTarvoEPGDoc*>(doc);
  return guideDoc ? guideDoc->m_pApp : nullptr;
}

void CTarvoEPGDoc::DeleteContents() {
  UpdateAllViews(nullptr, guideview::kHintTableCleared);
  m_EpgTable.Clear();
}

BOOL CTarvoEPGDoc::OnNewDocument() {
  CWaitCursor wait;  // while the table is read
  const guide::GuideCellMetrics metrics = m_pApp->CellMetrics();
  m_ChannelColumnWidth = metrics.columnWidth;
  // The height is never under 22: a scroll bar of 17 gives 19, so 22 is used, while one of 24
  // gives 26.
  m_HeaderHeight = std::max(GetSystemMetrics(SM_CYHSCROLL) + 2, 22);
  m_EpgTable.searchKeyword = m_pApp->KeyWord();
  if (!CDocument::OnNewDocument()) return FALSE;
  m_Title = "TarvoFenView";
  m_EpgTable.ClearKeywords();
  m_pApp->SetCurrentDay(0);
  m_EpgTable.SetChannelTable(&m_pApp->ChannelTable());
  m_EpgTable.SetMeasurer(&m_Measurer, metrics);
  m_EpgTable.Build();
  m_EpgTable.RetimeHourSlots();
  video::RefreshNames(m_pApp->ChannelTable(), guide::GuideChannelNames(m_EpgTable));
  return TRUE;
}
