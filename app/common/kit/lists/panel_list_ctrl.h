// The report list of the list pages: remote-control and media keys go to the page first.
#pragma once

#include "app/common/kit/lists/report_list_ctrl.h"

class CPanelListCtrl : public CReportListCtrl {
 public:
  // A remote-control or media key is posted, unchanged, to the parent and ends here: the
  // posted copy is the one the page acts on, so no key acts twice.
  BOOL PreTranslateMessage(MSG* msg) override;
};
