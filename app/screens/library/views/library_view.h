// The library screen: genre buttons, a category strip and a contents grid per genre, and the
// command buttons, over the four catalogues it owns. It is the program's IMediaLib: finished
// recordings are filed through it and shown, and opening an item sends the play request to
// the window that connected.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/views/content_drag.h"
#include "app/screens/library/views/content_walk.h"
#include "app/screens/library/views/library_category_wnd.h"
#include "app/screens/library/views/library_contents_wnd.h"
#include "app/screens/library/views/library_genre_wnd.h"
#include "app/screens/library/views/link_windows.h"
#include "platform/framework/doc_view.h"

namespace libview {

// Where the library's windows lie for a client size (the tables of the screen's design).
struct LibraryLayoutInput {
  int width = 0, height = 0;
  int layout = 0;        // the main view's m_MultLayout
  int screenWidth = 0;   // 800 or less: the small screen
  int titleWidth = 0, titleHeight = 0;
  int genreWidth = 0, genreHeight = 0;
  int genre = 2;         // the one shown: decides the image and disc buttons
  bool printing = true;
};
struct LibraryLayout {
  CRect genre, category, contents;
  std::array<CRect, 9> buttons;  // ids 12 .. 20, in id order
  std::array<bool, 9> shown{};
  CPoint title;
  bool wrapped = false;  // the genre buttons went below the title
};
LibraryLayout ComputeLibraryLayout(const LibraryLayoutInput& in);

// The genre's file patterns from a setting ("*.jpeg;*.jpg;"), the defaults when none is left.
std::vector<std::string> SplitPatterns(const std::string& value, const std::vector<std::string>& defaults);
// Whether an extension (without the dot) matches one of the patterns, without case.
bool MatchesPattern(const std::vector<std::string>& patterns, const std::string& extension);

// The play request for opening a content file of a genre whose file patterns are given: code
// and path (0: open it with the desktop). `output` non-zero: a recording goes to the TV output.
struct PlayRequest {
  int code = 0;
  std::string path;
  bool titled = false;  // carries the content's title (and a changer goes to folder mode first)
};
PlayRequest ChoosePlayRequest(int genre, const std::vector<std::string>& patterns, const std::string& path,
                              int output = 0);

}  // namespace libview

class CLibraryListDlg;

// What the buttons and the popup menus do: the library's actions fill it in.
class CLibraryCommandSink {
 public:
  virtual ~CLibraryCommandSink() = default;
  virtual BOOL OnLibraryCommand(UINT id) = 0;
  // A popup menu asked for over `window` (the view or a child) at a screen point.
  virtual BOOL OnLibraryContextMenu(HWND window, CPoint screen) = 0;
  // Gives the list page the actions that change the library (delete, add to disc, details).
  virtual void FillListCommands(CLibraryListDlg& page) = 0;
  // An item dropped on another category button of the shown genre.
  virtual void OnLibraryDrop(int destination, int source, std::int32_t key) = 0;
};

class CLibraryView : public CView, public catalogue::IMediaLib {
  DECLARE_DYNCREATE(CLibraryView)

 public:
  static constexpr UINT kGenreId = 1;
  static constexpr UINT kFirstCategoryId = 2;   // 2 .. 6 by genre
  static constexpr UINT kFirstContentsId = 7;   // 7 .. 11 by genre
  static constexpr UINT kFirstButtonId = 12;    // 12 .. 20
  static constexpr const char* kPartMissing = "指定されたコンテンツを構成するファイルが見つかりませんでした.";

  CLibraryView();
  ~CLibraryView() override;

  // The selected category of every genre, as the user left them.
  void Reload();
  // Keeps the selections and saves the catalogues.
  void SaveState();
  // Deletes the catalogue files and thumbnail folders and starts the catalogues afresh. No
  // IMediaLib user is counted less: the connected video view goes on hearing genre changes.
  void ResetLibraryCatalogs();

  int GetSelectedGenre() const;
  BOOL SelectGenre(int genre);
  CLibraryGenreWnd* GetGenreWnd() { return m_pGenre.get(); }
  CLibraryCategoryWnd* GetCategoryWnd(int genre = 0);
  CLibraryContentsWnd* GetContentsWnd(int genre = 0);
  catalogue::CLibraryCatalog* GetCatalog(int genre = 0);
  // The folder of genre 1 to 4's category with that caption, when the category is a registered
  // folder (a recording's destination); FALSE otherwise.
  BOOL IsContentRegistered(int genre, const std::string& name, std::string* folder);
  catalogue::CLinkCollection* GetLinks() { return m_LinkCollection.get(); }
  // Writes the links file; a failure is told.
  void SaveLinks();
  // Where the links file is read: the user data folder's when there is one, else the
  // program folder's.
  static std::string LinksFileToRead(const std::string& userFolder, const std::string& programFolder);
  const std::vector<std::string>& Patterns(int genre) const { return m_Patterns[std::clamp(genre, 1, 4) - 1]; }
  CBButtonEx* CommandButton(UINT id) { return id >= 12 && id <= 20 ? &m_Buttons[id - 12] : nullptr; }
  // Held while a content is opened or converted: a second open meanwhile returns at once.
  class BusyHold {
   public:
    explicit BusyHold(CLibraryView& view) : flag_(view.m_Busy) { flag_ = 1; }
    ~BusyHold() { flag_ = 0; }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

   private:
    int& flag_;
  };
  int IsBusy() const { return m_Busy; }
  // Held while a command the user gave runs (a button, a menu command, an open, a drop, the
  // list page's actions, an import the user started): only then do the catalogues ask their
  // questions (a disc to insert, go on deleting) and tell their errors in the view's boxes.
  // The program's own work (loading, saving, building a window set) stays silent: questions
  // are answered Cancel and errors dropped.
  class UserCommand {
   public:
    explicit UserCommand(CLibraryView& view) : count_(view.m_UserCommands) { ++count_; }
    ~UserCommand() { --count_; }
    UserCommand(const UserCommand&) = delete;
    UserCommand& operator=(const UserCommand&) = delete;

   private:
    int& count_;
  };
  bool InUserCommand() const { return m_UserCommands > 0; }
  // Opens the selected item of the shown genre: a play request to the connected window, or the
  // desktop's program for a file of no known kind. `output` non-zero: a recording to the TV
  // output. Answers the busy flag while an open runs, else 0.
  int PlayContent(int output);
  // Opens the category at `index` of genre 1 to 4 (the first for an index past the end);
  // another genre number keeps the shown one.
  void SelectGenreCategory(int index, int genre);
  // Shows genre 1 to 5, the category with that node id when it has one, and selects and
  // opens the content with that key (when its item arrives, for one still loading).
  void ShowCategory(std::int32_t key, std::int32_t categoryId, int genre);
  // Selects (without opening) the shown genre's item of that content key; 0 when none has it.
  int SelectContent(std::int32_t key);
  // The resume position (seconds) of the shown genre's selected entry; 0 without one.
  double SelectedResumePosition();
  CLibraryCommandSink* CommandSink() const { return m_Commands.get(); }
  // The walk over every content of a genre; its position lives in `item`.
  BOOL FindFirstContentFile(int genre, CLibItemInfo* item);
  BOOL FindNextContentFile(CLibItemInfo* item);
  // Switches to the still images and starts the slide show of the slide-show category.
  void ShowImageCategory();
  void SetSlideFolder(const std::string& name) { m_SlideFolder = name; }
  const std::string& SlideFolder() const { return m_SlideFolder; }
  // The list page beside the video: it shows the shown genre's contents as they load, and
  // its selections and openings come back here. Null detaches this view from the live page.
  void AttachListPage(CLibraryListDlg* page);
  // The live page while its commands are this view's.
  CLibraryListDlg* ListPage() const;
  CContentDrag::State DragState() const { return m_Drag.GetState(); }
  // Puts the list page on the shown genre and copies the shown grid into it anew, a batch per
  // tick of the fill timer; the selected item's row is selected as it arrives.
  void FillListPage();
  // The fill timer: id 1 of the view, every 100 ms; the grid's index it copies next (-1: none).
  static constexpr UINT_PTR kFillTimer = 1;
  static constexpr UINT kFillMs = 100;
  static constexpr int kFillBatch = 32;
  int FillCursor() const { return m_FillCursor; }
  // One tick of the fill, as the timer runs it.
  void FillStep();
  // The shown grid lost its item at `index` (a command deleted or moved it).
  void ContentRemoved(int index);
  // How a file of no known kind is opened (the desktop in the program); false: not opened.
  static void SetShellOpener(std::function<bool(const std::string& path)> opener);
  // The main view's steps before a slide show (programme pane restored, large video), and
  // whether it has its video view.
  void SetSlideShowPreparer(std::function<bool()> prepare) { m_PrepareSlideShow = std::move(prepare); }
  // The program's fade cover (colour, owner, screen rectangle), laid over the contents below
  // the genre buttons when the genre changes.
  using FadeStarter = std::function<void(COLORREF colour, HWND owner, const RECT& r)>;
  void SetFadeStarter(FadeStarter fade) { m_StartFade = std::move(fade); }
  // A play request to the window that connected; false when none took it.
  BOOL SendPlayRequest(int code, const std::string& path = {}, const std::string* title = nullptr) {
    return m_Play.Send(code, path, title) ? TRUE : FALSE;
  }

  // How errors reach the user (the main frame's error box in the program).
  static void SetErrorSink(std::function<void(const std::string&)> sink);
  static void ShowError(const std::string& text);
  // A live list page gets the new sink's actions.
  void SetCommandSink(std::unique_ptr<CLibraryCommandSink> sink) {
    m_Commands = std::move(sink);
    if (CLibraryListDlg* page = ListPage()) AttachListPage(page);
  }

  // IMediaLib
  int Connect(HWND owner, DWORD value) override;
  HWND GetWindow() override { return m_hWnd; }
  void RegistoryNewContent(const catalogue::CNewContentRequest* request) override;
  // During a play request: the request's own path. Otherwise the entry to play: the grid's
  // selected one after the user opened it there (once), else the list page's selected row
  // (the grid's selection without a page); null without one.
  const char* GetPlayFileName() override;
  const char* GetPlayTitle() override { return m_Play.Title(); }
  const std::vector<std::string>* GetSlideList() override;
  int SelectImage(int index) override;
  void SetWriteAccess(DWORD value) override { m_WriteAccess = value; }
  void SetReserved(DWORD) override {}
  // The pane calls it for its Play button and on its own (repeat): no user command here.
  int PlayCurrent() override { return PlayContent(0); }

 protected:
  // The view's own class: double clicks, no border, children clipped.
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(CDC* dc) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  // Dragging an item onto a category (the items pass their presses here).
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonUp(UINT flags, CPoint p) override;

 private:
  LRESULT OnItem(WPARAM opened, LPARAM);
  LRESULT OnCategory(WPARAM, LPARAM);
  LRESULT OnGenre(WPARAM, LPARAM);
  void FadeBelowGenres();
  LRESULT OnLoaded(WPARAM index, LPARAM id);
  void OnTimer(UINT_PTR id) override;
  // Stops the fill and empties the page onto the shown genre's columns.
  void PutListPageOnGenre();
  void StopListFill();
  // The entry a play without a request of its own means (GetPlayFileName, links).
  const catalogue::CLibraryContentInfo* EntryToPlay(CLibraryContentsWnd* contents);
  void ReadPatterns();
  void LoadLinks();
  void OpenCatalogues();
  void LoadCategory(int genre, BOOL reset);
  void ShowGenreWindows();
  void Relayout();
  LRESULT OnContextMenu(WPARAM window, LPARAM point);
  LRESULT OnDragCursor(WPARAM, LPARAM);
  LRESULT OnCaptureChanged(WPARAM, LPARAM);
  std::string CataloguePath(int genre) const;
  // A catalogue of this view's folders that speaks through its boxes during user commands.
  std::unique_ptr<catalogue::CLibraryCatalog> NewCatalog();

  class CCatalogUi;
  std::unique_ptr<CCatalogUi> m_CatalogUi;  // before the catalogues, which keep it
  int m_UserCommands = 0;
  std::unique_ptr<CLibraryGenreWnd> m_pGenre;
  std::array<std::unique_ptr<CLibraryCategoryWnd>, 5> m_Categories;
  std::array<std::unique_ptr<CLibraryContentsWnd>, 5> m_Contents;
  std::array<std::unique_ptr<catalogue::CLibraryCatalog>, 4> m_Catalogs;
  std::array<std::vector<std::string>, 4> m_Patterns;
  std::array<CBButtonEx, 9> m_Buttons;
  catalogue::CPlayRequestChannel m_Play;
  std::unique_ptr<CLibraryCommandSink> m_Commands;
  CContentDrag m_Drag;
  catalogue::CSlideListStore m_Slides;
  int m_Busy = 0;
  int m_FillCursor = -1;
  BOOL m_PlaySelected = FALSE;  // the user opened the grid's selected item
  BOOL m_SlideRequest = FALSE;
  std::int32_t m_OpenWhenConnected = -1;  // the key shown before the video side connected
  std::string m_SlideFolder;
  std::function<bool()> m_PrepareSlideShow;
  FadeStarter m_StartFade;
  std::unique_ptr<catalogue::CLinkCollection> m_LinkCollection;
  CLinkCategoryWnd* m_LinkCategory = nullptr;  // the links genre's windows, among the above
  CLinkContentsWnd* m_LinkContents = nullptr;
  HWND m_Owner = nullptr;
  DWORD m_WriteAccess = 0;
  BOOL m_Tv = TRUE, m_Links = FALSE;
  int m_Layout = 0, m_ScreenWidth = 1024;
  std::string m_WorkFolder, m_ProgramFolder;
  CBitmap m_Title;
  COLORREF m_Background, m_Band;
};
