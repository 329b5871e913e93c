// Documents, views and frames: a single-document template makes the document, the frame
// and the view by class; the frame lays its view (or splitter) over its client area; views
// hear of document changes through OnUpdate. Frames and views made by the framework belong
// to their window and go with it.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/dialog.h"

class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
// To a frame: its status prompt; wParam a string number (AFX_IDS_IDLEMESSAGE: the idle
// prompt), or lParam the text.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;

namespace fw {
// Hands a window object to its window: it is deleted after the window's last message.
template <class T>
T* Adopt(std::unique_ptr<T> w);
void AdoptWindow(std::unique_ptr<CWnd> w);
void ReleaseAdopted(CWnd* w);
template <class T>
T* Adopt(std::unique_ptr<T> w) {
  T* raw = w.get();
  AdoptWindow(std::move(w));
  return raw;
}
// Makes a view of `context`'s class as a child of `parent` and adds it to the document.
CView* CreateView(CCreateContext* context, CWnd* parent, UINT id, const RECT& r);
}  // namespace fw

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  virtual BOOL OnNewDocument();
  virtual void DeleteContents() {}
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return views_; }
  void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified; }
  BOOL IsModified() const { return modified_; }
  CDocTemplate* GetDocTemplate() const { return template_; }

 private:
  friend class CSingleDocTemplate;
  std::vector<CView*> views_;
  bool modified_ = false;
  CDocTemplate* template_ = nullptr;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CDocument* GetDocument() const { return document_; }
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnDraw(CDC*) {}
  virtual void OnPrepareDC(CDC*) {}
  BOOL OnCmdMsg(UINT id, int code) override;

 protected:
  void OnPaint() override;
  void OnDestroy() override;
  void PostNcDestroy() override { fw::ReleaseAdopted(this); }

 private:
  friend class CDocument;
  CDocument* document_ = nullptr;
};

// A view larger than its window: positions are kept within the total size. The window
// shows no bars unless asked (a TV program scrolls with keys and its own controls); with
// ShowScrollBars it shows each bar while the total is larger than the window that way.
class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  CScrollView();
  static constexpr int MM_TEXT = 1;
  void SetScrollSizes(int mapMode, SIZE total, SIZE page = {0, 0}, SIZE line = {0, 0});
  CSize GetTotalSize() const { return total_; }
  CPoint GetScrollPosition() const { return pos_; }
  void ScrollToPosition(POINT p);
  void ShowScrollBars(BOOL show);
  void OnPrepareDC(CDC* dc) override;

 protected:
  // Brings the window's bars in line with the sizes and the position.
  virtual void UpdateBars();
  void OnSize(UINT type, int cx, int cy) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;

 private:
  // The wheel scrolls down the view by the system's lines per notch (across it when only
  // that way is larger than the window), through OnVScroll / OnHScroll so that a view that
  // follows its scrolling there sees the wheel's too; a view that fits hands it on.
  LRESULT OnMouseWheel(WPARAM wp, LPARAM lp);
  CPoint Clamped(POINT p) const;
  int wheelCarry_ = 0;
  CSize total_, page_, line_;
  CPoint pos_;
  bool bars_ = false;
};

// A view whose controls come from a dialog template, with data exchange.
class CFormView : public CView {
  DECLARE_DYNAMIC(CFormView)
 public:
  explicit CFormView(UINT templateId) : m_nIDTemplate(templateId) {}
  void OnInitialUpdate() override { UpdateData(FALSE); }
  UINT m_nIDTemplate;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  // A full-screen-capable top-level frame over the screen rectangle `r` (all of it when empty).
  virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context, const RECT& r = {});
  virtual BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context);
  // Lays the pane window (the view or splitter, id AFX_IDW_PANE_FIRST) over the client area.
  virtual void RecalcLayout();
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  CView* GetActiveView() const { return activeView_; }
  void SetActiveView(CView* view) { activeView_ = view; }
  CDocument* GetActiveDocument() const;
  // Commands go to the active view, then the frame, then the document, then the program.
  BOOL OnCmdMsg(UINT id, int code) override;
  // Keys of the frame and its children go through the frame's accelerators first; then Tab
  // and Shift+Tab move the focus through every tab stop in the frame (unless the focus
  // window wants Tab itself).
  BOOL PreTranslateMessage(MSG* msg) override;

  // The frame's menu: LoadFrame attaches the menu of its resource id, SetMenu(nullptr) takes
  // it away. No bar is drawn (the programs are full-screen TV windows); the frame destroys
  // the menu it holds and its default menu with its window.
  BOOL SetMenu(HMENU menu);
  HMENU GetMenu() const { return menu_; }
  BOOL DrawMenuBar() const { return m_hWnd != nullptr; }
  HMENU m_hMenuDefault = nullptr;
  // Loaded by LoadFrame with its resource id (null when the program has no such table).
  HACCEL m_hAccelTable = nullptr;
  // The status prompt (WM_SETMESSAGESTRING), shown by the frame's status bar, the child
  // AFX_IDW_STATUS_BAR, while it has a visible one.
  void SetMessageText(const std::string& text);
  const std::string& GetMessageText() const { return messageText_; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  void PostNcDestroy() override { fw::ReleaseAdopted(this); }

 private:
  bool TabToNextControl();
  CCreateContext* creating_ = nullptr;
  LRESULT OnSetMessageString(WPARAM id, LPARAM text);
  CView* activeView_ = nullptr;
  HMENU menu_ = nullptr;
  std::string messageText_;
};

class CDocTemplate : public CCmdTarget {
 public:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass)
      : m_nIDResource(resourceId), docClass_(docClass), frameClass_(frameClass), viewClass_(viewClass) {}
  virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
  UINT m_nIDResource;

 protected:
  const CRuntimeClass* docClass_;
  const CRuntimeClass* frameClass_;
  const CRuntimeClass* viewClass_;
};

// One document at a time: opening again re-uses it (DeleteContents, OnNewDocument).
class CSingleDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
  CDocument* GetDocument() const { return doc_.get(); }
  // Null once the frame's window is gone (the frame object goes with it).
  CFrameWnd* GetFrame() const;

 protected:
  // The document of the first opening: of the document class unless the program makes its own.
  virtual std::unique_ptr<CDocument> CreateNewDocument();

 private:
  std::unique_ptr<CDocument> doc_;
  CFrameWnd* frame_ = nullptr;
  HWND frameWnd_ = nullptr;
};

// Panes of fixed sizes: rows and columns take their ideal sizes, the last ones the rest.
// The bars between them are drawn (OnDrawSplitter) but never dragged.
class CSplitterWnd : public CWnd {
 public:
  enum ESplitType { splitBorder, splitBar };
  BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initial, CCreateContext* context);
  CWnd* GetPane(int row, int col) const;
  int IdFromRowCol(int row, int col) const { return int(AFX_IDW_PANE_FIRST + row * 16 + col); }
  void SetRowInfo(int row, int ideal, int minimum);
  void SetColumnInfo(int col, int ideal, int minimum);
  int GetRowCount() const { return int(rows_.size()); }
  int GetColumnCount() const { return int(cols_.size()); }
  virtual void RecalcLayout();
  virtual void OnDrawSplitter(CDC* dc, ESplitType type, const RECT& r);
  int m_cxSplitter = 6, m_cySplitter = 6;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;

 private:
  struct Info {
    int ideal = 0, minimum = 0;
  };
  // Sizes of each row or column along `total` pixels with `gap` between them.
  static std::vector<int> Layout(const std::vector<Info>& infos, int total, int gap);
  std::vector<Info> rows_, cols_;
};
