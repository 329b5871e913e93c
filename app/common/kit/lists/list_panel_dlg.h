// The base of the list pages beside the video (channels, chapters, library): a borderless
// child dialog holding one report list. Remote-control and media keys go to the video view;
// Enter and Escape never close a page; closing gives the focus back to the video view.
#pragma once

#include <memory>
#include <string>

#include "app/common/kit/lists/panel_list_ctrl.h"
#include "platform/framework/dialog.h"

// What a list page takes from its owner: the video view its keys and the focus go to.
class IListPageOwner {
 public:
  virtual CWnd* GetListPageVideoView() const = 0;

 protected:
  ~IListPageOwner() = default;
};

class CListPanelDlg : public CDialog {
 public:
  explicit CListPanelDlg(CWnd* owner);
  ~CListPanelDlg() override;

  // Makes the page as a child of the owner.
  BOOL Create();

  // A left-aligned column as wide as the sample (or the title) with its blanks; 0 before the list exists.
  int AddColumnAuto(const std::string& title, int index, int subItem, const char* sample);
  int InsertColumn(const std::string& title, int index, int subItem, int width);
  // The list's size for the page's client size.
  CSize GetListSize() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  CPanelListCtrl* GetList() const { return m_pList.get(); }
  CWnd* GetVideoView() const { return m_pVideoView; }

  CStatic m_Caption;   // 1132
  CButton m_CloseBtn;  // 2
  CButton m_PlayBtn;   // 1133
  std::string m_CaptionText;
  CBrush m_Brush;  // the first background colour

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) override;
  void DoDataExchange(CDataExchange* dx) override;

  std::unique_ptr<CPanelListCtrl> m_pList;
  CWnd* m_pVideoView = nullptr;
  HWND m_hVideoView = nullptr;  // its window, asked for instead of the object, which may be gone
  CWnd* m_pOwner;
};
