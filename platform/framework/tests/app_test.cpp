// The application object, message boxes answered by keys and clicks, the single-document
// template and static splitters.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/app.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/message_box.h"
#include "platform/framework/tests/framework_fixture.h"
#include "platform/resources/resources.h"

namespace {

using fw::testing::FrameworkTest;

// --- message boxes ------------------------------------------------------------------------------

// Presses one queued key per tick of a thread timer (ticks come when the queue is empty, so
// each key is handled before the next); a negative entry clicks the button with that id.
std::vector<int> gInput;
// Index of the next entry of gInput; it equals the size once the last input has been sent, which
// the tests check.
std::size_t gInputNext = 0;
// A timer callback is a plain function without a context argument, so its script lives in the
// globals above and has to be set before the timer starts.
void PressNext(HWND, UINT, UINT_PTR id, DWORD) {
  if (gInputNext >= gInput.size()) {
    KillTimer(nullptr, id);
    return;
  }
  // The index moves on before the input is sent, so a later tick can never repeat an entry, even
  // if the box closes at once.
  int what = gInput[gInputNext++];
  if (what > 0) {
    plat::ui::InjectKey(UINT(what), true);
    plat::ui::InjectKey(UINT(what), false);
    return;
  }
  // The box is found as the active window, and the sign is turned back: an entry of -IDNO looks
  // for the button IDNO.
  HWND button = ::GetDlgItem(::GetActiveWindow(), -what);
  ASSERT_NE(button, nullptr) << "no button " << -what;
  RECT r;
  GetWindowRect(button, &r);
  // The middle of the button, in screen coordinates as GetWindowRect gives them, so the click does
  // not depend on the box's layout.
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  plat::ui::InjectMouseMove(p);
  // The same message names the left button both times; the last argument says whether it goes down
  // or up.
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
}

struct BoxCase {
  const char* name;
  UINT type;
  // Virtual keys are positive and button ids negative, as PressNext reads them.
  std::vector<int> input;
  int result;
};

TEST_F(FrameworkTest, MessageBoxAnswersTheButtonChosenByKeyOrMouse) {
  // For Yes/No, IDNO is reached by a default, an arrow, Tab and a click. In the ignored Escape
  // case the second button is the default, so the Enter after it gives IDNO only if the box
  // survived the Escape.
  const BoxCase cases[] = {
      {"OK: Enter", MB_OK, {VK_RETURN}, IDOK},
      {"OK: Escape", MB_OK | MB_ICONINFORMATION, {VK_ESCAPE}, IDOK},
      {"Yes/No: Enter on the default", MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
      {"Yes/No: second default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {"Yes/No: Right, then Enter", MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
      {"Yes/No: Tab, then Space", MB_YESNO, {VK_TAB, VK_SPACE}, IDNO},
      // Without a Cancel button, Escape does nothing.
      {"Yes/No: Escape is ignored", MB_YESNO | MB_DEFBUTTON2, {VK_ESCAPE, VK_RETURN}, IDNO},
      {"Yes/No: click", MB_YESNO, {-IDNO}, IDNO},
      {"Yes/No/Cancel: Escape", MB_YESNOCANCEL | MB_ICONWARNING, {VK_ESCAPE}, IDCANCEL},
      {"Yes/No/Cancel: third default", MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
      {"OK/Cancel: Escape", MB_OKCANCEL | MB_ICONERROR, {VK_ESCAPE}, IDCANCEL},
      {"OK/Cancel: click OK", MB_OKCANCEL, {-IDOK}, IDOK},
      {"Retry/Cancel: Enter", MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
      {"a default past the last button is the last", MB_OKCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    gInput = c.input;
    gInputNext = 0;
    // MessageBox blocks until it is answered, so the timer is started first and ticks inside the
    // box's message loop.
    UINT_PTR t = SetTimer(nullptr, 0, 0, &PressNext);
    EXPECT_EQ(MessageBox(nullptr, "録画を中止しますか?", "確認", c.type), c.result);
    // PressNext stops its timer only on a tick after the last input, and the box is usually gone
    // by then; without this the timer would run on into the next case.
    KillTimer(nullptr, t);
    EXPECT_EQ(gInputNext, c.input.size()) << "the box ended before all the input";
  }
}

TEST_F(FrameworkTest, ABoxLooksAsItsGoldenPicture) {
  // Static, because the callback must be a lambda without captures to serve as a function pointer.
  static gfx::Canvas seen;
  UINT_PTR t = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
    // Stopped at the first tick, so the picture is taken once and only one Enter is sent.
    KillTimer(nullptr, id);
    // The picture has to be taken before the Enter, which closes the box.
    seen = Capture(::GetActiveWindow());
    Key(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(nullptr, "録画を中止しますか?", "確認", MB_YESNO | MB_ICONQUESTION), IDYES);
  KillTimer(nullptr, t);
  EXPECT_TRUE(MatchesGolden(seen, TARVO_SOURCE_DIR "/platform/framework/tests/data/message_box.png", 8));
}

TEST_F(FrameworkTest, OnAnUnattendedHeadlessScreenABoxAnswersItsDefaultButtonAtOnce) {
  // From here the box must answer by itself: no timer is set and no key is sent, so a box that
  // waited would hang the test.
  plat::ui::SetScreenDriven(false);
  const struct {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBox(nullptr, "録画を中止しますか?", "確認", c.type), c.answer) << c.type;
  // Put back because the setting belongs to the screen, not to this test; boxes that wait for
  // injected keys depend on it.
  plat::ui::SetScreenDriven(true);
}

class CNamedApp : public CWinApp {
 public:
  CNamedApp() : CWinApp("テスト番組") {}
};

TEST_F(FrameworkTest, AfxMessageBoxIsTitledWithTheProgramNameAndOwnedByTheMainWindow) {
  CNamedApp app;
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, fw::kDialogClass, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  // AfxMessageBox is given no owner, so the main window it should use has to come from the
  // application object.
  app.m_pMainWnd = &main;
  static std::string title;
  static HWND owner;
  // The statics outlive the test body, so values from an earlier run in the same process are
  // cleared first.
  title.clear();
  owner = nullptr;
  UINT_PTR t = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND box = ::GetActiveWindow();
    // Read while the box is up; after the Enter its window is gone and neither title nor owner can
    // be asked for.
    title = ::GetWindowTextString(box);
    owner = ::GetParent(box);
    plat::ui::InjectKey(VK_RETURN, true);
    plat::ui::InjectKey(VK_RETURN, false);
  });
  EXPECT_EQ(AfxMessageBox("保存しました"), IDOK);
  KillTimer(nullptr, t);
  EXPECT_EQ(title, "テスト番組");
  EXPECT_EQ(owner, main.m_hWnd);
  // A modal box disables its owner while it is open, so the owner has to be enabled again
  // afterwards.
  EXPECT_TRUE(main.IsWindowEnabled());
  // `main` is a local object, so the application must not keep pointing at it.
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// --- the application object's idle processing -----------------------------------------------

class CIdleApp : public CWinApp {
 public:
  CIdleApp() : CWinApp("idle") {}
  // The argument of each OnIdle call, in order.
  std::vector<LONG> counts;
  int rounds = 0;
  int heard = 0;
  CWnd* window = nullptr;
  // The window is never shown; it exists so that OnIdle has somewhere to post a message.
  BOOL InitInstance() override {
    window = new CWnd;
    window->CreateEx(0, fw::kDialogClass, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    return TRUE;
  }
  int ExitInstance() override {
    window->DestroyWindow();
    delete window;
    // The base class's answer is passed on because it carries the WM_QUIT code that Run returns.
    return CWinApp::ExitInstance();
  }
  // TRUE up to count 2; then a posted message (round 0) or WM_QUIT (round 1).
  BOOL OnIdle(LONG count) override {
    counts.push_back(count);
    if (count < 2) return TRUE;
    // Round 0 posts an ordinary message, which wakes the loop and should start the count again.
    // Round 1 quits with 7, so the loop ends after two rounds of three calls.
    if (rounds++ == 0) window->PostMessage(WM_USER + 1);
    else PostQuitMessage(7);
    return FALSE;
  }
};

TEST_F(FrameworkTest, IdleCountRisesWhileOnIdleAnswersTrueAndStartsAgainAfterAMessage) {
  CIdleApp app;
  EXPECT_EQ(app.Run(), 7) << "Run answers ExitInstance, which is WM_QUIT's code";
  // Counts 0 and 1 answer TRUE and 2 answers FALSE; the posted message then starts the second 0,
  // 1, 2.
  EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(AfxGetApp(), &app);
}

TEST_F(FrameworkTest, TheDefaultOnIdleAsksForOneMoreCallOnly) {
  CNamedApp app;
  // OnIdle is called directly, without a message loop: only count 0 asks to be called again.
  EXPECT_TRUE(app.OnIdle(0));
  EXPECT_FALSE(app.OnIdle(1));
  EXPECT_FALSE(app.OnIdle(5));
}

// --- the single-document template -------------------------------------------------------------

struct Log {
  // Document, view and frame write to this one list, so it shows their order relative to each
  // other; tests empty it before the part they check.
  std::vector<std::string> events;
} gLog;

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)
 public:
  int value = 0;
  BOOL OnNewDocument() override {
    gLog.events.push_back("new document");
    // The base class calls DeleteContents, which sets `value` to 0, so the 1 can only be set
    // afterwards. The log shows the same order: "new document", then "delete contents".
    if (!CDocument::OnNewDocument()) return FALSE;
    value = 1;
    return TRUE;
  }
  void DeleteContents() override {
    gLog.events.push_back("delete contents");
    value = 0;
  }
};
// Lets the template create the class from its RUNTIME_CLASS alone; the view and the frame need it
// too.
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)
 public:
  std::vector<std::pair<CView*, LPARAM>> updates;
  void OnInitialUpdate() override {
    // Logs the value the view finds: 1 shows that the document was already filled, while 0 would
    // mean that the view was updated too early.
    gLog.events.push_back("initial update " + std::to_string(static_cast<CTestDoc*>(GetDocument())->value));
    CView::OnInitialUpdate();
  }
  void OnUpdate(CView* sender, LPARAM hint, CObject* o) override {
    updates.push_back({sender, hint});
    CView::OnUpdate(sender, hint, o);
  }
};
IMPLEMENT_DYNCREATE(CTestView, CView)

class CTestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CTestFrame)
 public:
  int OnCreate(CREATESTRUCT* cs) override {
    // Logged before the base class runs, so "frame" comes ahead of anything that creating the
    // frame sets off.
    gLog.events.push_back("frame");
    return CFrameWnd::OnCreate(cs);
  }
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

// The usual close: the frame goes with its window inside its own WM_CLOSE, and nothing
// touches the object after that.
TEST_F(FrameworkTest, AFrameClosedByItsOwnMessageGoesWithItsWindow) {
  gLog = {};
  CNamedApp app;
  app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(1, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                          RUNTIME_CLASS(CTestView)));
  app.OnFileNew();
  auto* t = static_cast<CSingleDocTemplate*>(app.GetFirstDocTemplate());
  ASSERT_NE(t->GetFrame(), nullptr);
  // The handle is copied now because the frame object is deleted along with its window; afterwards
  // only the handle can still be checked.
  const HWND h = t->GetFrame()->m_hWnd;
  // Posted, not sent, so the close is handled from the loop below, as it would be in a running
  // program.
  t->GetFrame()->PostMessage(WM_CLOSE);
  MSG m;
  bool quit = false;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT belongs to no window, so it is noted and not dispatched. The loop goes on until the
    // queue is empty, leaving nothing for the next test.
    if (m.message == WM_QUIT) quit = true;
    else DispatchMessage(&m);
  }
  EXPECT_TRUE(quit);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(t->GetFrame(), nullptr);
}

// A program that makes its document itself (with what the document needs) has its template
// make it; the views see that document.
TEST_F(FrameworkTest, ATemplateMakesTheProgramsOwnDocument) {
  gLog = {};
  struct OwnDocTemplate : CSingleDocTemplate {
    OwnDocTemplate() : CSingleDocTemplate(1, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView)) {}
    std::unique_ptr<CDocument> CreateNewDocument() override {
      auto doc = std::make_unique<CTestDoc>();
      // The plain pointer is kept for the comparisons below; ownership goes to the caller with the
      // return.
      made = doc.get();
      return doc;
    }
    CTestDoc* made = nullptr;
  };
  CNamedApp app;
  app.AddDocTemplate(std::make_unique<OwnDocTemplate>());
  app.OnFileNew();
  auto* t = static_cast<OwnDocTemplate*>(app.GetFirstDocTemplate());
  ASSERT_NE(t->made, nullptr);
  EXPECT_EQ(t->GetDocument(), t->made);
  EXPECT_EQ(t->GetFrame()->GetActiveDocument(), t->made);
  // The same four steps as with a document made from its runtime class: overriding
  // CreateNewDocument changes who makes the document, not the order.
  EXPECT_EQ(gLog.events, (std::vector<std::string>{"frame", "new document", "delete contents", "initial update 1"}));
  t->GetFrame()->DestroyWindow();
  // Closing the main frame posts WM_QUIT, so the queue is emptied to keep it out of the next
  // test's loops.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

TEST_F(FrameworkTest, SingleDocTemplateMakesFrameDocumentAndViewThenUpdatesTheViews) {
  gLog = {};
  CNamedApp app;
  app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(1, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                          RUNTIME_CLASS(CTestView)));
  app.OnFileNew();
  EXPECT_EQ(gLog.events, (std::vector<std::string>{"frame", "new document", "delete contents", "initial update 1"}));

  auto* t = static_cast<CSingleDocTemplate*>(app.GetFirstDocTemplate());
  CFrameWnd* frame = t->GetFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CTestFrame)));
  EXPECT_EQ(app.m_pMainWnd, frame);
  EXPECT_TRUE(frame->IsWindowVisible());
  auto* view = dynamic_cast<CTestView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<CTestDoc*>(frame->GetActiveDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc, t->GetDocument());
  EXPECT_EQ(view->GetDocument(), doc);
  EXPECT_EQ(doc->Views(), (std::vector<CView*>{view}));
  // The view covers the frame's client area, and follows it.
  CRect client, pane;
  frame->GetClientRect(&client);
  // This rectangle is in screen coordinates and the client rectangle starts at 0,0, so only their
  // sizes are compared.
  view->GetWindowRect(&pane);
  EXPECT_EQ(pane.Size().cx, client.Width());
  EXPECT_EQ(pane.Size().cy, client.Height());
  // No layout call follows: the frame has to resize the view in answer to its own size change.
  frame->MoveWindow(CRect(0, 0, 320, 240));
  view->GetClientRect(&pane);
  EXPECT_EQ(pane, CRect(0, 0, 320, 240));

  // Initial update sends OnUpdate(null, 0) by default; UpdateAllViews skips the sender.
  ASSERT_EQ(view->updates.size(), 1u);
  EXPECT_EQ(view->updates[0], (std::pair<CView*, LPARAM>{nullptr, 0}));
  doc->UpdateAllViews(nullptr, 42);
  doc->UpdateAllViews(view, 43);
  // The initial update plus hint 42 make two. Hint 43 names this view as the sender and is
  // skipped, so it adds no third entry.
  ASSERT_EQ(view->updates.size(), 2u);
  EXPECT_EQ(view->updates[1], (std::pair<CView*, LPARAM>{nullptr, 42}));

  // A second new document re-uses the frame, the view and the document.
  gLog = {};
  // A value no step of a new document gives, so "initial update 1" below proves that the old
  // contents were replaced.
  doc->value = 5;
  app.OnFileNew();
  // No "frame" entry this time: the existing window is kept and only the contents start again.
  EXPECT_EQ(gLog.events, (std::vector<std::string>{"new document", "delete contents", "initial update 1"}));
  EXPECT_EQ(t->GetFrame(), frame);
  EXPECT_EQ(frame->GetActiveView(), view);

  // Closing the main frame drops the view from the document and ends the program's loop.
  frame->DestroyWindow();
  EXPECT_TRUE(doc->Views().empty());
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  MSG m;
  bool quit = false;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) quit = quit || m.message == WM_QUIT;
  EXPECT_TRUE(quit);
  EXPECT_EQ(t->GetFrame(), nullptr) << "the frame went with its window";

  // The next new document makes a new frame and view for the same document.
  gLog = {};
  // The document belongs to the template and outlived the frame, so only the frame and the view
  // are made anew.
  app.OnFileNew();
  EXPECT_EQ(gLog.events, (std::vector<std::string>{"frame", "new document", "delete contents", "initial update 1"}));
  ASSERT_NE(t->GetFrame(), nullptr);
  EXPECT_EQ(t->GetFrame()->GetActiveDocument(), doc);
  // One view, not two: the closed frame's view is no longer in the list.
  EXPECT_EQ(doc->Views().size(), 1u);
}

// --- static splitters -------------------------------------------------------------------------

struct SplitCase {
  const char* name;
  int rows, cols;
  // One pair per row or column. The pair of the last one is {0, 0}, since it takes what is left
  // whatever its ideal size.
  std::vector<std::pair<int, int>> rowInfo, colInfo;  // ideal, minimum
  std::vector<CRect> panes;                           // row by row, in the splitter
};

// With a first column of 120 the bar covers 120 to 126 and the last pane gets 126 to 400. An ideal
// of 5 under a minimum of 10 becomes 0, but its bar stays, so the next pane starts at 6. An ideal
// of 999 is cut to 400 - 6 = 394, which leaves the last pane at 400 with no width.
TEST_F(FrameworkTest, StaticSplitterGivesFixedPanesTheirSizesAndTheLastOneTheRest) {
  // A 400x300 splitter with 6-pixel bars.
  const SplitCase cases[] = {
      {"two columns", 1, 2, {{0, 0}}, {{120, 0}, {0, 0}}, {CRect(0, 0, 120, 300), CRect(126, 0, 400, 300)}},
      {"two rows", 2, 1, {{50, 0}, {0, 0}}, {{0, 0}}, {CRect(0, 0, 400, 50), CRect(0, 56, 400, 300)}},
      {"below its minimum a pane is hidden",
       1,
       2,
       {{0, 0}},
       {{5, 10}, {0, 0}},
       {CRect(0, 0, 0, 300), CRect(6, 0, 400, 300)}},
      {"a pane larger than the splitter",
       1,
       2,
       {{0, 0}},
       {{999, 0}, {0, 0}},
       {CRect(0, 0, 394, 300), CRect(400, 0, 400, 300)}},
      {"two by two",
       2,
       2,
       {{100, 0}, {0, 0}},
       {{150, 0}, {0, 0}},
       {CRect(0, 0, 150, 100), CRect(156, 0, 400, 100), CRect(0, 106, 150, 300), CRect(156, 106, 400, 300)}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, fw::kDialogClass, "p", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CSplitterWnd split;
    ASSERT_TRUE(split.CreateStatic(&parent, c.rows, c.cols));
    // Row indexes end at c.rows - 1, so this one is just past the end and must be refused.
    EXPECT_FALSE(split.CreateView(c.rows, 0, RUNTIME_CLASS(CTestView), {10, 10}, nullptr));
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.cols; ++col)
        ASSERT_TRUE(split.CreateView(r, col, RUNTIME_CLASS(CTestView), {10, 10}, nullptr));
    // Set after the views exist, so these sizes replace the {10, 10} each pane was created with;
    // RecalcLayout then applies them.
    for (int r = 0; r < c.rows; ++r) split.SetRowInfo(r, c.rowInfo[r].first, c.rowInfo[r].second);
    for (int col = 0; col < c.cols; ++col) split.SetColumnInfo(col, c.colInfo[col].first, c.colInfo[col].second);
    split.RecalcLayout();
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.cols; ++col) {
        CWnd* pane = split.GetPane(r, col);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(CTestView)));
        CRect rc;
        pane->GetWindowRect(&rc);
        // The expected rectangles are relative to the splitter, while GetWindowRect answers in
        // screen coordinates.
        split.ScreenToClient(&rc);
        // Panes are listed row by row: in the two by two case, row 1, column 0 is 1 * 2 + 0 =
        // index 2.
        EXPECT_EQ(rc, c.panes[std::size_t(r * c.cols + col)]) << "pane " << r << "," << col;
      }
    split.DestroyWindow();
    parent.DestroyWindow();
  }
}

TEST_F(FrameworkTest, StaticSplitterLaysItsPanesOutAgainWhenResized) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, fw::kDialogClass, "p", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
  CSplitterWnd split;
  ASSERT_TRUE(split.CreateStatic(&parent, 1, 2));
  // The size given here becomes the column's ideal width, without a call to SetColumnInfo.
  ASSERT_TRUE(split.CreateView(0, 0, RUNTIME_CLASS(CTestView), {100, 300}, nullptr));
  ASSERT_TRUE(split.CreateView(0, 1, RUNTIME_CLASS(CTestView), {0, 0}, nullptr));
  // Resizing alone must lay the panes out. The first keeps its 100, the bar takes 6 and the second
  // gets 106 to 250. The only row is also the last, so its height becomes 80 in spite of the 300
  // asked for.
  split.MoveWindow(CRect(0, 0, 250, 80));
  CRect rc;
  split.GetPane(0, 1)->GetWindowRect(&rc);
  split.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(106, 0, 250, 80));
  split.GetPane(0, 0)->GetWindowRect(&rc);
  split.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 100, 80));
  parent.DestroyWindow();
}

// A frame's status prompt: a text, or a string by number (the idle prompt), shown by its
// status bar while that is visible, and kept by the frame either way.
TEST_F(FrameworkTest, TheStatusPromptGoesToTheFramesVisibleStatusBar) {
  // Static, like the table that points at it: the resource chain goes on using them after
  // JoinChain returns.
  static const plat::res::StringEntry strings[] = {{AFX_IDS_IDLEMESSAGE, "待機中"}};
  static const plat::res::Table table{"status-test", nullptr, 0, strings, std::size(strings)};
  plat::res::JoinChain(&table);
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(0, WS_POPUP | WS_VISIBLE, nullptr, nullptr, CRect(0, 0, 400, 200)));
  // With a number of 0 the text itself is passed in lParam; a number other than 0, as in the idle
  // message below, names a string resource.
  frame.SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("日付を変更します"));
  EXPECT_EQ(frame.GetMessageText(), "日付を変更します");  // no bar: kept, shown nowhere
  // The frame recognises its status bar by this child id, so a plain static control can stand in
  // for one.
  HWND bar = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE, 0, 180, 400, 20, frame.m_hWnd,
                            AFX_IDW_STATUS_BAR, nullptr);
  frame.SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("日付を変更します"));
  EXPECT_EQ(GetWindowTextString(bar), "日付を変更します");
  frame.SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
  EXPECT_EQ(GetWindowTextString(bar), "待機中");
  ShowWindow(bar, SW_HIDE);
  frame.SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("別の案内"));
  // The bar still holds the text from before it was hidden, while the frame already keeps the new
  // one.
  EXPECT_EQ(GetWindowTextString(bar), "待機中") << "a hidden bar shows nothing";
  EXPECT_EQ(frame.GetMessageText(), "別の案内");
  frame.DestroyWindow();
  // Taken out again so that later tests do not find this string in the chain.
  plat::res::LeaveChain(&table);
}

}  // namespace

// A form view makes its template's controls while it is being created: each control is a
// window of its own class, not a second window of the view's object.
TEST_F(FrameworkTest, AFormViewsControlsAreTheirOwnWindows) {
  table_.dialogs.push_back({77, "", 100, 40, {{WC_BUTTON, "one", 501, 4, 4, 40, 14, BS_PUSHBUTTON}}});
  struct Form : CFormView {
    Form() : CFormView(77) {}
    // Goes above 1 if a control's creation is mistaken for the view's own.
    int creates = 0;
    int OnCreate(CREATESTRUCT* cs) override {
      ++creates;
      return CFormView::OnCreate(cs);
    }
  };
  HWND top = CreateWindowEx(0, fw::kDialogClass, "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0, nullptr);
  Form form;
  ASSERT_TRUE(form.CreateEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), CWnd::FromHandle(top), 1));
  EXPECT_EQ(form.creates, 1);
  const HWND button = GetDlgItem(form.m_hWnd, 501);
  ASSERT_NE(button, nullptr);
  char name[32] = {};
  GetClassName(button, name, sizeof name);
  EXPECT_STREQ(name, WC_BUTTON);
  // FromHandlePermanent finds only objects really attached to a window and makes no temporary one,
  // so it would return the form if the button had been bound to it.
  EXPECT_NE(CWnd::FromHandlePermanent(button), &form);
  // The form is a local object, so its window is destroyed first, while the object can still
  // handle the messages this sends.
  form.DestroyWindow();
  DestroyWindow(top);
}
