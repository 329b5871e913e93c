// The program's one document: the programme table the guide shows and the guide's column
// and header sizes.
#pragma once

#include <string>

#include "app/guide/model/epg_table.h"
#include "platform/base/win_types.h"

class CTarvoEPGApp;

class CTarvoEPGDoc {
 public:
  explicit CTarvoEPGDoc(CTarvoEPGApp* app);
  ~CTarvoEPGDoc();

  // Rebuilds the programme table from the EPG data folder; FALSE when it could not start.
  BOOL OnNewDocument();
  void DeleteContents() { m_EpgTable.Clear(); }

  CTarvoEPGApp* m_pApp;
  guide::CEpgTable m_EpgTable;
  int m_HourColumnWidth = 30;
  int m_ChannelColumnWidth = 176;
  int m_HeaderHeight = 22;
  std::string m_Title;
};
