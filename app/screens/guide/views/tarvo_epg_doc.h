// The program's one document: the programme table the guide shows and the guide's column
// and header sizes. Made by the application's single-document template with the application
// as its host; the guide's views take their host from it.
#pragma once

#include <string>

#include "app/screens/guide/measure/gfx_text_measurer.h"
#include "app/screens/guide/model/epg_table.h"
#include "platform/framework/doc_view.h"

namespace guide {
class GuideHost;
}

class CTarvoEPGDoc : public CDocument {
  DECLARE_DYNAMIC(CTarvoEPGDoc)
 public:
  explicit CTarvoEPGDoc(guide::GuideHost* host);
  ~CTarvoEPGDoc() override;

  // Rebuilds the programme table from the EPG data folder, measuring the titles as the cells
  // draw them, and gives the channel table the guide's names; FALSE when it could not start.
  BOOL OnNewDocument() override;
  // The views let go of the programmes they point to before the table goes.
  void DeleteContents() override;

  // Null once the application has gone (it lets go before its template's document).
  guide::GuideHost* m_pApp;
  guide::GfxTextMeasurer m_Measurer;  // before the table, which keeps a pointer to it
  guide::CEpgTable m_EpgTable;
  int m_HourColumnWidth = 30;
  int m_ChannelColumnWidth = 176;
  int m_HeaderHeight = 22;
  std::string m_Title;
};

namespace guide {
// The host of a guide document (null for another document or none).
GuideHost* HostOf(const CDocument* doc);
}  // namespace guide
