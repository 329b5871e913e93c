/*
 * Runs the library screen: each genre has a category window, a contents grid and, for 1 to 4, a
 * catalogue, kept in arrays indexed by genre less 1, with one genre shown at a time. Choosing a
 * category starts a timed load into the grid, whose reports feed the list page; opened items go
 * through PlayContent to the connected video window or the desktop. OnCreate reads the settings
 * before building children and opening catalogues, Reload fills them later, and OnDestroy removes
 * the windows before closing the catalogues. UserCommand marks the stretches in which catalogues
 * may show boxes.
 */
#include "app/screens/library/views/library_view.h"

#include <algorithm>

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/common/kit/popups/desktop_notice.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/new_content.h"
#include "app/screens/library/home/panel/fen_panel.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "platform/base/text.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_class.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

IMPLEMENT_DYNCREATE(CLibraryView, CView)

namespace libview {

// Works from the input alone and touches no window. Layout 1 stacks genre strip, categories and
// contents; the other layout puts the categories in a column on the left. Buttons are indexed by
// control id less 12, so ids 12 to 20 fill entries 0 to 8.
LibraryLayout ComputeLibraryLayout(const LibraryLayoutInput& in) {
  LibraryLayout out;
  const bool s = in.screenWidth <= 800, exactly800 = in.screenWidth == 800;
  const int W = in.width, H = in.height, BW = in.titleWidth, BH = in.titleHeight, GH = in.genreHeight;
  const auto rect = [](int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); };
  const int bw = s ? 57 : 66;
  if (in.layout == 1) {
    out.title = CPoint(0, 0);
    // The genre strip drops below the title when the room beside it is too narrow: with W = 600, a
    // title 200 wide and a strip of 416, 400 < 416 wraps.
    out.wrapped = W - BW < in.genreWidth;
    out.genre = out.wrapped ? rect(0, BH, W, GH) : rect(8 + BW, 0, W - BW, GH);
    out.category = rect(0, out.genre.top + GH + 4, W, 24);
    // The height makes the contents end at H - 40, just above the lower button row that starts at
    // H - 32. On a screen exactly 800 wide that row is not placed, so the extra 32 lets the
    // contents run to H - 8.
    out.contents = rect(0, out.category.top + 76, W, H - out.category.top - 116 + (exactly800 ? 32 : 0));
    // Unwrapped, the category ends at GH + 28 and the contents start at GH + 80; the three 28 high
    // buttons sit between them with 12 free above and below.
    const int y = GH + 40 + (out.wrapped ? BH : 0);
    out.buttons[0] = rect(s ? W + 27 - 212 : W - 212, y, bw, 28);
    out.buttons[1] = rect(W - (s ? 114 : 132) - 7, y, bw, 28);
    out.buttons[2] = rect(W - (s ? 57 : 66), y, bw, 28);
  } else {
    const int left = s ? 199 : 236, column = s ? 175 : 212;
    // Centred over the category column, but never cut at the left edge.
    out.title = CPoint(std::max(0, (s ? 87 : 106) - BW / 2), 0);
    out.genre = rect(left, 0, W - left, GH);
    out.category = rect(0, BH + 4, column, H - (BH + 4) - 44);
    // `left` is the column plus 24 in both sizes (175 + 24 = 199, 212 + 24 = 236), so this width
    // brings the contents exactly to the right edge. Changing one of the numbers means changing
    // the other.
    out.contents = rect(left, GH, W - column - 24, exactly800 ? H - GH - 8 : H - GH - 40);
    out.buttons[0] = rect(0, H - 36, bw, 28);
    out.buttons[1] = rect(s ? 64 : 73, H - 36, bw, 28);
    out.buttons[2] = rect(s ? 128 : 146, H - 36, bw, 28);
  }
  out.shown[0] = out.shown[1] = out.shown[2] = true;
  if (exactly800) return out;  // the other buttons are not placed: not seen
  const bool images = in.genre == 3;
  // x of buttons 15, 16, 20, 19, 18, 17 by layout and screen (images / other genres).
  struct Xs {
    int small, large;
  };
  const auto pick = [&](Xs l1, Xs l0) { return in.layout == 1 ? (s ? l1.small : l1.large) : (s ? l0.small : l0.large); };
  const int bw2 = s ? 60 : 80;
  const auto place = [&](UINT id, int x, bool shown) {
    out.buttons[id - 12] = rect(x, H - 32, bw2, 24);
    out.shown[id - 12] = shown;
  };
  place(15, pick({0, 0}, {199, 236}), true);
  place(16, pick({67, 87}, {266, 323}), true);
  place(20, pick({134, 174}, {333, 410}), in.genre == 1);
  // Button 20 shows only for genre 1 and buttons 19, 18 and 17 only for genre 3, so for pictures
  // these three move one place left into the gap: on a large screen in layout 0, button 19 stands
  // at 410, which is button 20's place, instead of 497.
  place(19, images ? pick({134, 174}, {333, 410}) : pick({201, 261}, {400, 497}), images);
  place(18, images ? pick({201, 261}, {400, 497}) : pick({268, 348}, {467, 584}), images);
  place(17, images ? pick({268, 348}, {467, 584}) : pick({335, 435}, {534, 671}), images && in.printing);
  return out;
}

// Empty pieces are dropped, so "*.jpeg;*.jpg;" gives two patterns and not a third empty one. The
// defaults come in only when no piece is left at all, as with "" or ";".
std::vector<std::string> SplitPatterns(const std::string& value, const std::vector<std::string>& defaults) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= value.size()) {
    // With no further semicolon the search answers npos, which the minimum turns into the end of
    // the text; `at` then becomes size + 1 and the loop ends after the last piece.
    const std::size_t end = std::min(value.find(';', at), value.size());
    if (end > at) out.push_back(value.substr(at, end - at));
    at = end + 1;
  }
  return out.empty() ? defaults : out;
}

// Compares only what follows a pattern's last dot, in lower case. "*.mp*" leaves "mp*", whose head
// "mp" fits mp3 and mpg, while "*.*" leaves "*", whose empty tail fits every extension.
bool MatchesPattern(const std::vector<std::string>& patterns, const std::string& extension) {
  std::string patternExt;
  const std::string ext = plat::ToLowerAscii(extension);
  for (const std::string& pattern : patterns) {
    const std::size_t dot = pattern.rfind('.');
    if (dot != std::string::npos) patternExt = plat::ToLowerAscii(pattern.substr(dot + 1));
    bool equal;
    if (!patternExt.empty() && patternExt.front() == '*') {
      const std::string tail = patternExt.substr(1);
      // The length test must come first: for an extension shorter than the tail the unsigned
      // subtraction would wrap, and compare would throw on a position past the end.
      equal = ext.size() >= tail.size() && ext.compare(ext.size() - tail.size(), tail.size(), tail) == 0;
    } else if (!patternExt.empty() && patternExt.back() == '*') {
      const std::string head = patternExt.substr(0, patternExt.size() - 1);
      equal = ext.compare(0, head.size(), head) == 0;
    } else {
      equal = ext == patternExt;
    }
    if (equal) return true;
  }
  return false;
}

// Turns a file into a play code and the path to send. The order of the tests decides: titled
// recordings first, then the well-known extensions in whichever genre they lie, each joined by
// whatever the genre's own patterns accept. Code 0 means no player took it, and PlayContent then
// opens the file with the desktop.
PlayRequest ChoosePlayRequest(int genre, const std::vector<std::string>& patterns, const std::string& path,
                              int output) {
  const std::size_t slash = path.rfind('\\');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : plat::ToLowerAscii(name.substr(dot + 1));
  // Keeps the last three letters of a longer extension, so "mpg" stays "mpg" and "mpeg" becomes
  // "peg"; one or two letters give an empty string, which also keeps the subtraction from
  // wrapping.
  const std::string shortExt = ext.size() > 2 ? ext.substr(ext.size() - 3) : std::string();
  // DVD-VR titles are named "..._pmn" (with case) and have no extension.
  const bool dvdVr = dot == std::string::npos && name.size() >= 5 && name.compare(name.size() - 4, 4, "_pmn") == 0;
  // Only the genre's own patterns count: a file of one genre is not taken for another's.
  const bool matches = MatchesPattern(patterns, ext);
  // The extension is cut off the path: "D:\rec\a.mav" is sent as "D:\rec\a". A "_pmn" name has no
  // dot, and substr up to npos then keeps it whole.
  if (dvdVr || shortExt == "mav") return {catalogue::kPlayOpen, folder + "\\" + name.substr(0, dot), true};
  // Has to stand before the general mpg case below, which would send a recording as an ordinary
  // video. This is also the only place where `output` matters, choosing TV-out over a plain open.
  if (genre == catalogue::kGenreRecordings && matches && shortExt == "mpg")
    return {output ? catalogue::kPlayTvOut : catalogue::kPlayOpen, path, true};
  if (ext == "jpeg" || ext == "jpg" || (genre == catalogue::kGenreImages && matches))
    return {catalogue::kPlayStillImage, path};
  if (ext == "mpeg" || ext == "mpg" || ext == "avi" || (genre == catalogue::kGenreVideos && matches))
    return {catalogue::kPlayVideo, path};
  if (ext == "wav" || ext == "mp3" || ext == "wma" || (genre == catalogue::kGenreSound && matches))
    return {catalogue::kPlaySound, path};
  return {0, path};
}

}  // namespace libview

namespace {

constexpr const char* kClassName = "TarvoLibraryView";
// These tables are indexed by genre less 1 and must keep the same order. The links genre has no
// entry in the four-element ones, since its data lives in a link collection instead of a
// catalogue; only the tree state has a fifth name.
constexpr const char* kCatalogFiles[4] = {"video.dat", "movie.dat", "image.dat", "audio.dat"};
constexpr std::int32_t kCatalogTypes[4] = {catalogue::kCatalogVideo, catalogue::kCatalogMovie,
                                           catalogue::kCatalogImage, catalogue::kCatalogAudio};
constexpr const char* kThumbFolders[4] = {"\\video", "\\movie", "\\image", "\\audio"};
constexpr const char* kTreeState[5] = {"m_TreeVideoState", "m_TreeMovieState", "m_TreeImageState",
                                       "m_TreeAudioState", "m_TreeLinksState"};
// The setting that keeps a genre's open category ("m_TreeVideoState_ID", "..._Path").
std::string TreeStateName(int index, const char* suffix) {
  std::string name(kTreeState[index]);
  name += suffix;
  return name;
}
constexpr const char* kAudioChip = "AudioChip";
constexpr const char* kOpenFailed = "新しい登録情報ファイルを作成できませんでした.";
constexpr const char* kDeleteFailed = "登録情報ファイルを削除できませんでした.";
constexpr const char* kCannotRun = "ファイルを実行できませんでした.";
constexpr const char* kDefaultSlideFolder = "スライドショー";
constexpr const char* kLinksFile = "FenLinks.dat";
constexpr const char* kLinksNotSaved = "リンク集情報をデータベースファイルに保存できませんでした．";

struct ButtonSpec {
  UINT id;
  const char* caption;
  const char* base;
};
// In creation order.
constexpr ButtonSpec kButtons[9] = {
    {12, "追加", "LIB_BTN_ADD"},           {13, "削除", "LIB_BTN_DEL"},
    {14, "更新", "UPDATE_BTN"},            {15, "ファイル削除", "DELETE_CONTENT_BTN"},
    {16, "詳細", "DESCRIPTION_CONTENT_BTN"}, {20, "ディスク作成", "DISK_CONTENT_BTN"},
    {19, "左回転", "LEFT_CONTENT_BTN"},     {18, "右回転", "RIGHT_CONTENT_BTN"},
    {17, "印刷", "PRINT_CONTENT_BTN"},
};

// One sink for the whole process, built at first use, so it can be set before any view exists.
std::function<void(const std::string&)>& ErrorSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

// An address ("http://...": a ":" past the second character) goes as it stands; a path on
// this machine ("C:\...", relative) by its host path, and so does anything the opener
// would take for an option. A desktop without a program for it is told.
bool OpenWithDesktop(const std::string& path) {
  const std::size_t colon = path.find(':');
  const bool address = colon != std::string::npos && colon > 1 && path.front() != '-';
  return kit::OpenLinkOnDesktop(address ? path : plat::fs::ToHostPath(path));
}

std::function<bool(const std::string&)>& ShellOpener() {
  static std::function<bool(const std::string&)> opener = OpenWithDesktop;
  return opener;
}

}  // namespace

// The catalogues' messages and questions reach the user only while a user's command runs:
// errors as the view's others, questions in a warning box over the view with Cancel the
// default, so a key pressed in haste neither loops on "retry" nor goes on deleting.
class CLibraryView::CCatalogUi : public catalogue::ICatalogUi {
 public:
  explicit CCatalogUi(const CLibraryView& view) : view_(view) {}
  void ShowError(const std::string& text) override {
    if (view_.InUserCommand()) CLibraryView::ShowError(text);
  }
  int Ask(const std::string& text, catalogue::CatalogButtons buttons) override {
    // Work that no command started, such as a load on the grid's timer, gets Cancel at once
    // instead of stopping on a box.
    if (!view_.InUserCommand()) return catalogue::kAnswerCancel;
    // Cancel is the second button of one set and the third of the other, hence the two different
    // default flags. The box's result goes back unchanged, so the catalogue's answers have to be
    // the system's button ids.
    const UINT type = buttons == catalogue::kButtonsRetryCancel ? MB_RETRYCANCEL | MB_DEFBUTTON2
                                                                : MB_YESNOCANCEL | MB_DEFBUTTON3;
    return ::MessageBox(view_.m_hWnd, text, "", type | MB_ICONWARNING);
  }

 private:
  const CLibraryView& view_;
};

// Every catalogue of the view should come from here, so that it has its folders and its way to the
// user. It gets a bare pointer to the view's UI object and so must not outlive the view; the
// folders must have been read by OnCreate first.
std::unique_ptr<catalogue::CLibraryCatalog> CLibraryView::NewCatalog() {
  auto catalog = std::make_unique<catalogue::CLibraryCatalog>();
  catalog->SetFolders(m_WorkFolder, m_ProgramFolder);
  catalog->SetUi(m_CatalogUi.get());
  return catalog;
}

void CLibraryView::SetErrorSink(std::function<void(const std::string&)> sink) { ErrorSink() = std::move(sink); }

// While a sink is set no box opens; setting an empty function brings the boxes back.
void CLibraryView::ShowError(const std::string& text) {
  if (ErrorSink()) ErrorSink()(text);
  else ::MessageBox(nullptr, text, "", MB_OK | MB_ICONERROR);
}

CLibraryView::CLibraryView() : m_CatalogUi(std::make_unique<CCatalogUi>(*this)) {
  const shell::SkinFunctions& skin = shell::BoundSkin();
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_Title, "LIBRARY_TITLE");
  COLORREF b1 = RGB(255, 255, 255), b2 = b1, c1 = b1, c2 = RGB(128, 128, 128), c3 = b1;
  if (skin.pfnGetTarvoColorForBackground) skin.pfnGetTarvoColorForBackground(nullptr, &b1, &b2);
  if (skin.pfnGetTarvoColorForContent) skin.pfnGetTarvoColorForContent(nullptr, &c1, &c2, &c3);
  m_Background = b2, m_Band = c2;
  MapMessage(WM_LIBRARY_ITEM, &CLibraryView::OnItem);
  MapMessage(WM_LIBRARY_CATEGORY, &CLibraryView::OnCategory);
  MapMessage(WM_LIBRARY_GENRE, &CLibraryView::OnGenre);
  MapMessage(WM_LIBRARY_ITEM_LOADED, &CLibraryView::OnLoaded);
  // The caption of the slide-show category, by which ShowImageCategory and GetSlideList both find
  // it among the picture categories.
  m_SlideFolder = settings::GetRegString(settings::kMachineKey, settings::kSection, "m_LibSlideFolder", kDefaultSlideFolder);
  MapMessage(WM_CONTEXTMENU, &CLibraryView::OnContextMenu);
  MapMessage(WM_SETCURSOR, &CLibraryView::OnDragCursor);
  MapMessage(WM_CAPTURECHANGED, &CLibraryView::OnCaptureChanged);
}

// TRUE tells the system that the cursor is set; without it the default handling would put the
// ordinary cursor back during a drag.
LRESULT CLibraryView::OnDragCursor(WPARAM, LPARAM) { return m_Drag.SetCursor(*this, GetCategoryWnd()) ? TRUE : Default(); }
LRESULT CLibraryView::OnCaptureChanged(WPARAM, LPARAM) {
  m_Drag.Cancel();
  return 0;
}

void CLibraryView::OnLButtonDown(UINT flags, CPoint p) {
  // Presses on an item arrive here too: the item forwards them with the point already mapped to
  // this view. A press the drag does not take goes on to the base class.
  if (!m_Drag.Press(*this, GetContentsWnd(), p)) CView::OnLButtonDown(flags, p);
}
void CLibraryView::OnMouseMove(UINT flags, CPoint p) {
  m_Drag.Move(*this, GetCategoryWnd(), p);
  CView::OnMouseMove(flags, p);
}
void CLibraryView::OnLButtonUp(UINT flags, CPoint p) {
  if (m_Drag.GetState() == CContentDrag::kIdle) return CView::OnLButtonUp(flags, p);
  m_Drag.Release(*this, GetCategoryWnd(), p, [this](int destination, int source, std::int32_t key) {
    // The drop counts as a user's command, so the catalogues may report errors and ask questions
    // while the content is being moved.
    const UserCommand command(*this);
    if (m_Commands) m_Commands->OnLibraryDrop(destination, source, key);
  });
}

BOOL CLibraryView::OnCommand(WPARAM wp, LPARAM lp) {
  const UserCommand command(*this);  // a button or a menu command
  // The command object sees each id first, and only what it does not handle reaches the base
  // class.
  if (m_Commands && m_Commands->OnLibraryCommand(LOWORD(wp))) return TRUE;
  return CView::OnCommand(wp, lp);
}

LRESULT CLibraryView::OnContextMenu(WPARAM window, LPARAM point) {
  const UserCommand command(*this);  // the menu checks what it may offer
  if (m_Commands) m_Commands->OnLibraryContextMenu(reinterpret_cast<HWND>(window), CPoint(GET_X_LPARAM(point), GET_Y_LPARAM(point)));
  return 0;
}

CLibraryView::~CLibraryView() = default;

// The caller's class name is ignored for the view's own. The border is removed, and
// WS_CLIPCHILDREN keeps the background fill in OnDraw from painting over the child windows.
BOOL CLibraryView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                            CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS);
  return CView::CreateEx(exStyle, kClassName, title, (style & ~WS_BORDER) | WS_CLIPCHILDREN, r, parent, id);
}

// The order matters: layout and screen width are read before the children whose constructors take
// them, and both folders before OpenCatalogues builds paths from them. The children start one
// pixel in size or empty and get their real places in OnSize. Categories are still unfilled when
// this returns; Reload does that.
int CLibraryView::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  catalogue::RegisterMediaLib(this);
  m_Tv = settings::IsTvSupported();
  m_Links = settings::IsLinkSupported();
  m_Layout = int(settings::GetRegDword(nullptr, settings::kSection, "m_MultLayout", 0)) == 1 ? 1 : 0;
  m_ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  settings::GetWorkFolder(m_WorkFolder);
  settings::GetProgramFolder(m_ProgramFolder);

  m_pGenre = std::make_unique<CLibraryGenreWnd>(m_Tv, m_Links, m_Layout, m_ScreenWidth);
  if (!m_pGenre->Create(CRect(0, 0, 1, 1), this, kGenreId)) return -1;
  for (int genre = 1; genre <= 4; ++genre) {
    // Without TV the first slots stay null, so callers of GetCategoryWnd, GetContentsWnd and
    // GetCatalog have to expect null for genre 1.
    if (genre == 1 && !m_Tv) continue;
    auto category = std::make_unique<CLibraryCategoryWnd>(m_Layout, m_ScreenWidth);
    auto contents = std::make_unique<CLibraryContentsWnd>();
    if (!category->Create(CRect(0, 0, 1, 1), this, kFirstCategoryId + genre - 1) ||
        !contents->Create(CRect(0, 0, 1, 1), this, kFirstContentsId + genre - 1))
      return -1;
    m_Categories[genre - 1] = std::move(category);
    m_Contents[genre - 1] = std::move(contents);
  }
  if (m_Links) {
    auto category = std::make_unique<CLinkCategoryWnd>(m_Layout, m_ScreenWidth);
    auto contents = std::make_unique<CLinkContentsWnd>();
    if (!category->Create(CRect(0, 0, 1, 1), this, kFirstCategoryId + 4) ||
        !contents->Create(CRect(0, 0, 1, 1), this, kFirstContentsId + 4))
      return -1;
    // These typed pointers only borrow the windows that the arrays own, and they must be taken
    // before the moves below empty the unique_ptrs.
    m_LinkCategory = category.get(), m_LinkContents = contents.get();
    m_Categories[4] = std::move(category);
    m_Contents[4] = std::move(contents);
  }
  for (const ButtonSpec& spec : kButtons) {
    // Stored by id and not by place in the table: id 20 is created sixth but lies at index 8,
    // where OnSize and the layout expect it.
    CBButtonEx& b = m_Buttons[spec.id - 12];
    if (!b.Create(spec.caption, WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, spec.id)) return -1;
    const std::string base = spec.base;
    b.SetImages((base + "_U").c_str(), (base + "_D").c_str(), (base + "_F").c_str(), (base + "_X").c_str());
    b.SetHover(TRUE);
  }
  ReadPatterns();
  OpenCatalogues();
  // Set on the strip directly, so only the check moves and no genre message runs during creation.
  m_pGenre->SelectGenre(m_Tv ? catalogue::kGenreRecordings : catalogue::kGenreVideos);
  // The list page beside the video may come before or after this view.
  CLibraryListDlg::SetLiveListener(this, [this](CLibraryListDlg* page) { AttachListPage(page); });
  AttachListPage(CLibraryListDlg::Live());
  return 0;
}

// There are two fallbacks: the string is for a setting that is absent, the vector for one that is
// present but holds no pattern. Both lists of a genre should therefore say the same.
void CLibraryView::ReadPatterns() {
  static const std::vector<std::string> defaults[4] = {
      {"*_pmn*", "*.mpg"}, {"*.mpg", "*.mpeg", "*.avi"}, {"*.jpeg", "*.jpg"}, {"*.wav", "*.wma", "*.mp3"}};
  static const char* names[4] = {"m_Lib_Rec", "m_Lib_Movie", "m_Lib_Image", "m_Lib_Sound"};
  static const char* fallbacks[4] = {"*_pmn*;*.mpg", "*.mpg;*.mpeg;*.avi", "*.jpeg;*.jpg;", "*.wav;*.wma;*.mp3"};
  for (int i = 0; i < 4; ++i)
    m_Patterns[i] = libview::SplitPatterns(
        settings::GetRegString(settings::kMachineKey, settings::kSection, names[i], fallbacks[i]), defaults[i]);
}

// Valid for genres 1 to 4 only; the index is not checked, and links have no catalogue file.
std::string CLibraryView::CataloguePath(int genre) const { return m_WorkFolder + "\\" + kCatalogFiles[genre - 1]; }

void CLibraryView::OpenCatalogues() {
  for (int genre = 1; genre <= 4; ++genre) {
    if (genre == 1 && !m_Tv) continue;
    auto catalog = NewCatalog();
    if (!catalog->Open(CataloguePath(genre), kCatalogTypes[genre - 1])) {
      // Left out: a catalogue whose open failed is never saved over the file.
      ShowError(kOpenFailed);
      continue;
    }
    m_Catalogs[genre - 1] = std::move(catalog);
  }
}

// The links are saved while their collection is still whole. The listener goes before the page is
// detached, so that a new page cannot attach to a dying view. The grids keep the catalogue pointer
// given to StartLoad, so their windows are destroyed before the catalogues close.
void CLibraryView::OnDestroy() {
  SaveLinks();
  catalogue::UnregisterMediaLib(this);
  CLibraryListDlg::ClearLiveListener(this);
  AttachListPage(nullptr);
  m_Commands.reset();
  for (auto& c : m_Contents)
    if (c && c->m_hWnd) c->DestroyWindow();
  for (auto& c : m_Categories)
    if (c && c->m_hWnd) c->DestroyWindow();
  if (m_pGenre && m_pGenre->m_hWnd) m_pGenre->DestroyWindow();
  for (auto& c : m_Catalogs)
    if (c) c->Close();
  CView::OnDestroy();
}

int CLibraryView::GetSelectedGenre() const { return m_pGenre ? m_pGenre->GetCheckedGenre() : 0; }

// Genre 0 stands for the one now checked. Null comes back for a number out of range, for a genre
// without windows and when nothing is checked.
CLibraryCategoryWnd* CLibraryView::GetCategoryWnd(int genre) {
  if (genre == 0) genre = GetSelectedGenre();
  return genre >= 1 && genre <= 5 ? m_Categories[genre - 1].get() : nullptr;
}
CLibraryContentsWnd* CLibraryView::GetContentsWnd(int genre) {
  if (genre == 0) genre = GetSelectedGenre();
  return genre >= 1 && genre <= 5 ? m_Contents[genre - 1].get() : nullptr;
}
catalogue::CLibraryCatalog* CLibraryView::GetCatalog(int genre) {
  if (genre == 0) genre = GetSelectedGenre();
  return genre >= 1 && genre <= 4 ? m_Catalogs[genre - 1].get() : nullptr;
}

// Looks for a category with this caption, not for a content, and answers the folder of the first
// disk listed for it. On failure `folder` is left as it was.
BOOL CLibraryView::IsContentRegistered(int genre, const std::string& name, std::string* folder) {
  if (genre < 1 || genre > 4 || !folder) return FALSE;
  CLibraryCategoryWnd* categories = GetCategoryWnd(genre);
  catalogue::CLibraryCatalog* catalog = GetCatalog(genre);
  const int id = categories && catalog ? categories->FindItemByText(name) : -1;
  if (id < 0) return FALSE;
  const std::vector<catalogue::CCatalogFileLocation> disks = catalog->GetFolderDisks(id);
  if (disks.empty()) return FALSE;
  *folder = disks.front().folder;
  return TRUE;
}

BOOL CLibraryView::SelectGenre(int genre) {
  if (!m_pGenre || !m_pGenre->SelectGenre(genre)) return FALSE;
  // Sent and not posted as for a click, so the layout and the shown windows have already followed
  // when this returns.
  SendMessage(WM_LIBRARY_GENRE, 0, 0);
  return TRUE;
}

// The user's copy wins once it exists, and SaveLinks writes only there; until then the links come
// from the program folder, whose file is not checked for here.
std::string CLibraryView::LinksFileToRead(const std::string& userFolder, const std::string& programFolder) {
  const std::string user = userFolder + "\\" + kLinksFile;
  if (!userFolder.empty() && plat::fs::Exists(user)) return user;
  return programFolder + "\\" + kLinksFile;
}

void CLibraryView::LoadLinks() {
  if (!m_LinkCategory) return;
  std::string user;
  // An unknown user folder is emptied so that LinksFileToRead falls back to the program folder.
  if (!settings::GetUserDataFolder(user)) user.clear();
  m_LinkCollection = std::make_unique<catalogue::CLinkCollection>(LinksFileToRead(user, m_ProgramFolder));
  m_LinkCategory->FillFromLinks(m_LinkCollection.get(), TRUE);
  m_LinkCategory->SelectItem(int(settings::GetRegDword(nullptr, settings::kSection,
                                                       TreeStateName(4, "_ID").c_str(), DWORD(-1))));
  // The grid has to be given the new collection, since the assignment above freed the former one;
  // the reset makes it start over with the new links.
  LoadCategory(catalogue::kGenreLinks, TRUE);
}

void CLibraryView::SaveLinks() {
  // Links that were never loaded are not saved, so an early close cannot write an empty set over
  // the user's file.
  if (!m_LinkCollection) return;
  // Always to the user's own folder; without one the user hears that the links were not kept.
  std::string user;
  if (!settings::GetUserDataFolder(user) || !m_LinkCollection->Save(user + "\\" + kLinksFile)) ShowError(kLinksNotSaved);
}

// Hands a genre's grid its checked category, or clears the grid when none is checked or the
// catalogue is missing. It only starts the load: items arrive later by the grid's timer, each
// reported through OnLoaded, so callers must not count on them on return.
void CLibraryView::LoadCategory(int genre, BOOL reset) {
  // The shown grid starts afresh: so does the page, whose rows then come as the items load.
  if (reset && genre == GetSelectedGenre()) PutListPageOnGenre();
  if (genre == catalogue::kGenreLinks) {
    int id = -1;
    if (!m_LinkCategory || !m_LinkContents) return;
    if (m_LinkCategory->GetCheckedItem(&id, nullptr) < 0) {
      m_LinkContents->Clear();
      return;
    }
    m_LinkContents->StartLoad(m_LinkCollection.get(), m_LinkCategory->CategoryIndex(id), reset);
    return;
  }
  CLibraryCategoryWnd* category = GetCategoryWnd(genre);
  CLibraryContentsWnd* contents = GetContentsWnd(genre);
  if (!category || !contents) return;
  int id = -1;
  if (category->GetCheckedItem(&id, nullptr) < 0 || !GetCatalog(genre)) {
    contents->Clear();
    return;
  }
  contents->StartLoad(GetCatalog(genre), id, reset, genre == catalogue::kGenreSound ? kAudioChip : "");
}

// Fills every genre, shown or not, so that switching later needs no load. Each genre's stored
// category is checked before its load starts, because LoadCategory reads the checked one.
void CLibraryView::Reload() {
  for (int genre = 1; genre <= 4; ++genre) {
    CLibraryCategoryWnd* category = GetCategoryWnd(genre);
    if (!category) continue;
    category->FillFromCatalogue(GetCatalog(genre), FALSE);
    const int stored = int(settings::GetRegDword(nullptr, settings::kSection,
                                                 TreeStateName(genre - 1, "_ID").c_str(), DWORD(-1)));
    category->SelectItem(stored);
    LoadCategory(genre, FALSE);
  }
  LoadLinks();
  ShowGenreWindows();
}

void CLibraryView::SaveState() {
  for (int genre = 1; genre <= 4; ++genre) {
    CLibraryCategoryWnd* category = GetCategoryWnd(genre);
    if (!category) continue;
    int id = -1;
    std::string caption;
    category->GetCheckedItem(&id, &caption);
    // With nothing checked the id stays -1; it is stored as a DWORD and cast back to -1 by Reload,
    // which reads the id and not the caption.
    settings::WriteUserDword(settings::kSection, TreeStateName(genre - 1, "_ID").c_str(), DWORD(id));
    settings::WriteUserString(settings::kSection, TreeStateName(genre - 1, "_Path").c_str(), caption);
  }
  for (auto& c : m_Catalogs)
    if (c) c->Save();
  if (m_LinkCategory) {
    int id = -1;
    std::string caption;
    m_LinkCategory->GetCheckedItem(&id, &caption);
    settings::WriteUserDword(settings::kSection, TreeStateName(4, "_ID").c_str(), DWORD(id));
    settings::WriteUserString(settings::kSection, TreeStateName(4, "_Path").c_str(), caption);
  }
  SaveLinks();
}

// Empties each genre on disk and in memory together: the file and thumbnails go first, then a new
// catalogue is opened on the now free path and the windows are filled from it.
void CLibraryView::ResetLibraryCatalogs() {
  for (int genre = 1; genre <= 4; ++genre) {
    const std::string path = CataloguePath(genre);
    if (plat::fs::Exists(path) && !plat::fs::DeleteFile(path)) ShowError(kDeleteFailed);
    // Every genre's thumbnails go, music's too.
    const std::string thumbs = m_WorkFolder + kThumbFolders[genre - 1];
    if (plat::fs::Exists(thumbs)) plat::fs::RemoveTree(thumbs);
    // The open catalogue starts afresh too, so that saving it later cannot undo the reset.
    if (auto& c = m_Catalogs[genre - 1]) {
      auto fresh = NewCatalog();
      // The grid holds a pointer to the old catalogue and must let go of it before the replacement
      // below destroys that object.
      if (GetContentsWnd(genre)) GetContentsWnd(genre)->Clear();
      if (fresh->Open(path, kCatalogTypes[genre - 1])) c = std::move(fresh);
      else c.reset();
    }
    if (CLibraryCategoryWnd* category = GetCategoryWnd(genre)) {
      category->FillFromCatalogue(GetCatalog(genre), TRUE);
      // The former category ids mean nothing in the new catalogue, so the first category is taken
      // by position.
      category->SelectItemByIndex(0);
      LoadCategory(genre, TRUE);
    }
  }
  const std::string etc = m_WorkFolder + "\\etc.dat";
  if (plat::fs::Exists(etc) && !plat::fs::DeleteFile(etc)) ShowError(kDeleteFailed);
}

void CLibraryView::ShowGenreWindows() {
  const int genre = GetSelectedGenre();
  for (int g = 1; g <= 5; ++g) {
    // SW_SHOWNA shows a window without activating it, so a switch of genre does not take the
    // activation.
    const int show = g == genre ? SW_SHOWNA : SW_HIDE;
    if (m_Categories[g - 1]) m_Categories[g - 1]->ShowWindow(show);
    if (m_Contents[g - 1]) m_Contents[g - 1]->ShowWindow(show);
  }
}

// Runs OnSize by hand with the unchanged size, because the set and places of the lower buttons
// also depend on the genre.
void CLibraryView::Relayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  OnSize(0, client.Width(), client.Height());
}

void CLibraryView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (!m_pGenre) return;
  libview::LibraryLayoutInput in;
  in.width = cx, in.height = cy, in.layout = m_Layout, in.screenWidth = m_ScreenWidth;
  const SIZE title = SkinSize(m_Title);
  in.titleWidth = title.cx, in.titleHeight = title.cy;
  in.genreWidth = m_pGenre->GetWidth(), in.genreHeight = m_pGenre->GetHeight();
  in.genre = GetSelectedGenre();
  in.printing = settings::IsPrintSupported();
  const libview::LibraryLayout l = libview::ComputeLibraryLayout(in);
  m_pGenre->MoveWindow(l.genre);
  // All genres' windows get the same two rectangles, hidden ones too, so changing genre needs only
  // showing and hiding.
  for (int g = 1; g <= 5; ++g) {
    if (m_Categories[g - 1]) m_Categories[g - 1]->MoveWindow(l.category);
    if (m_Contents[g - 1]) m_Contents[g - 1]->MoveWindow(l.contents);
  }
  for (int i = 0; i < 9; ++i) {
    m_Buttons[i].MoveWindow(l.buttons[i]);
    m_Buttons[i].ShowWindow(l.shown[i] && !l.buttons[i].IsRectEmpty() ? SW_SHOWNA : SW_HIDE);
  }
  ShowGenreWindows();
  Invalidate(FALSE);
}

void CLibraryView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(client, m_Background);
  if (m_Title.m_hObject) {
    const SIZE title = SkinSize(m_Title);
    // Repeats the title position of ComputeLibraryLayout, so the two must change together: on a
    // large screen in layout 0 a title 100 wide starts at 106 - 50 = 56.
    const int x = m_Layout == 1 ? 0 : std::max(0, (m_ScreenWidth <= 800 ? 87 : 106) - int(title.cx) / 2);
    CDC mem;
    mem.CreateCompatibleDC(dc);
    const HGDIOBJ old = mem.SelectObject(m_Title.m_hObject);
    dc->BitBlt(x, 0, title.cx, title.cy, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
  }
  if (m_Layout == 1 && m_pGenre) {
    CRect g;
    // Only the lower right corner is converted to client coordinates below, since just g.bottom is
    // used; left and top remain screen values.
    m_pGenre->GetWindowRect(&g);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&g.right));
    dc->FillSolidRect(CRect(0, g.bottom, client.right, g.bottom + 2), m_Band);
  }
}

// Reached by the strip's posted message and by SelectGenre's direct send. Hidden grids keep their
// items, so no load starts here; the layout, the video side's notice and the list page are what
// follows the new genre.
LRESULT CLibraryView::OnGenre(WPARAM, LPARAM) {
  const int genre = GetSelectedGenre();
  Relayout();
  if (catalogue::MediaLibUseCount() > 0) m_Play.SendGenreNotice(genre);
  if (GetCatalog(genre) || (genre == catalogue::kGenreLinks && m_LinkCollection)) FadeBelowGenres();
  ShowGenreWindows();
  FillListPage();
  return 0;
}

void CLibraryView::FadeBelowGenres() {
  // Only where it shows: the view on screen, the main window not minimised.
  if (!m_StartFade || !m_hWnd || !IsWindowVisible() || ::IsIconic(::GetAncestorTop(m_hWnd))) return;
  CRect r;
  GetClientRect(&r);
  if (m_pGenre && m_pGenre->m_hWnd) {
    CRect genre;
    m_pGenre->GetWindowRect(&genre);
    ScreenToClient(&genre);
    r.top = genre.bottom;
  }
  // The fade is given screen coordinates, so the area below the strip is first worked out in
  // client ones and then converted.
  ClientToScreen(&r);
  m_StartFade(m_Background, m_hWnd, r);
}

LRESULT CLibraryView::OnCategory(WPARAM, LPARAM) {
  LoadCategory(GetSelectedGenre(), TRUE);
  return 0;
}

LRESULT CLibraryView::OnLoaded(WPARAM index, LPARAM id) {
  const int genre = GetSelectedGenre();
  CLibraryContentsWnd* contents = GetContentsWnd(genre);
  // Only the shown genre's grid fills the page; items the running fill has still to reach
  // are its own.
  CLibraryListDlg* page = ListPage();
  // The id tells which grid reported: for genre 3 it must be kFirstContentsId + 2. Hidden genres
  // also load and report, and their items must not land on the page.
  if (!page || !contents || UINT(id) != kFirstContentsId + UINT(genre) - 1) return 0;
  // With the cursor at 40, a reloaded item 10 is updated now and item 60 is left to the fill. A
  // cursor of -1 means that no fill runs, so every item passes.
  if (m_FillCursor >= 0 && int(index) >= m_FillCursor) return 0;
  if (const catalogue::CLibraryContentInfo* entry = contents->GetEntry(int(index))) {
    std::string caption;
    if (CLibraryCategoryWnd* category = GetCategoryWnd(genre)) category->GetCheckedItem(nullptr, &caption);
    page->UpdateEntry(*entry, caption);
    const catalogue::CLibraryContentInfo* selected = contents->GetSelectedEntry();
    if (selected && selected->key == entry->key) page->SelectEntry(entry->key);
  }
  return 0;
}

// There is one live page for the process, and it counts as this view's only while its commands
// name this view as owner.
CLibraryListDlg* CLibraryView::ListPage() const {
  CLibraryListDlg* page = CLibraryListDlg::Live();
  return page && page->m_Commands.owner == this ? page : nullptr;
}

void CLibraryView::AttachListPage(CLibraryListDlg* page) {
  if (!page) {
    // Only the page that is still there, and only when it is this view's.
    if (CLibraryListDlg* mine = ListPage()) mine->m_Commands = {};
    StopListFill();
    return;
  }
  auto& c = page->m_Commands;
  // Emptied first, so that no command of a former owner remains where this view sets none.
  c = {};
  c.owner = this;
  c.select = [this](std::int32_t key) { SelectContent(key); };
  c.play = [this](int output) {
    const UserCommand command(*this);
    return PlayContent(output);
  };
  c.refill = [this] { FillListPage(); };
  if (m_Commands) m_Commands->FillListCommands(*page);
  FillListPage();
}

// A cursor of -1 is the mark for "no fill running", so the timer and the cursor have to be ended
// together.
void CLibraryView::StopListFill() {
  if (m_FillCursor >= 0 && m_hWnd) KillTimer(kFillTimer);
  m_FillCursor = -1;
}

void CLibraryView::PutListPageOnGenre() {
  // The running cursor counts positions in the grid as it was before, so the fill ends before the
  // page is given its new columns.
  StopListFill();
  CLibraryListDlg* page = ListPage();
  if (!page) return;
  const int genre = GetSelectedGenre();
  // Recordings: channel and times; other files: their place; links: the title only.
  page->SetColumnMode(genre == catalogue::kGenreRecordings ? 0 : genre >= 2 && genre <= 4 ? 1 : 2);
}

void CLibraryView::FillListPage() {
  PutListPageOnGenre();
  CLibraryContentsWnd* contents = GetContentsWnd();
  // An empty grid needs no timer: items that load afterwards reach the page one by one through
  // OnLoaded.
  if (!ListPage() || !contents || contents->GetCount() == 0 || !m_hWnd) return;
  m_FillCursor = 0;
  SetTimer(kFillTimer, kFillMs);
}

void CLibraryView::FillStep() {
  CLibraryListDlg* page = ListPage();
  CLibraryContentsWnd* contents = GetContentsWnd();
  if (m_FillCursor < 0 || !page || !contents) {
    StopListFill();
    return;
  }
  std::string caption;
  if (CLibraryCategoryWnd* category = GetCategoryWnd()) category->GetCheckedItem(nullptr, &caption);
  const catalogue::CLibraryContentInfo* selected = contents->GetSelectedEntry();
  // The count is read anew each turn because the grid may still be loading. Items added behind the
  // cursor's reach are picked up here, and once the cursor is back at -1 OnLoaded takes over, so
  // none falls between the two.
  for (int n = 0; n < kFillBatch && m_FillCursor < contents->GetCount(); ++n, ++m_FillCursor) {
    const catalogue::CLibraryContentInfo* entry = contents->GetEntry(m_FillCursor);
    page->UpdateEntry(*entry, caption);
    if (selected && selected->key == entry->key) page->SelectEntry(entry->key);
  }
  if (m_FillCursor < contents->GetCount()) return;
  StopListFill();
  // With nothing selected in the grid, the page marks its first entry instead of being left
  // without a row.
  if (!selected && contents->GetCount() > 0) page->SelectEntry(contents->GetEntry(0)->key);
}

void CLibraryView::OnTimer(UINT_PTR id) {
  if (id == kFillTimer) {
    FillStep();
    return;
  }
  CView::OnTimer(id);
}

// Items after a removed one move up by one. With the cursor at 40, removing item 10 makes 39 the
// next unread position; without the step back one item would be skipped. A removal at or past the
// cursor changes nothing.
void CLibraryView::ContentRemoved(int index) {
  if (m_FillCursor > index) --m_FillCursor;
}

LRESULT CLibraryView::OnItem(WPARAM opened, LPARAM) {
  if (opened) {
    // The open plays the grid's selection; a request it sends reads it back once.
    const UserCommand command(*this);  // a click, Enter, or an open the user chose elsewhere
    m_PlaySelected = TRUE;
    PlayContent(0);
    // EntryToPlay clears the flag when it reads it, but an open that ends early never gets there;
    // cleared here, the flag cannot leak into a later request.
    m_PlaySelected = FALSE;
    return 0;
  }
  // The list page follows the grid's selection.
  CLibraryContentsWnd* contents = GetContentsWnd();
  const catalogue::CLibraryContentInfo* entry = contents ? contents->GetSelectedEntry() : nullptr;
  if (CLibraryListDlg* page = ListPage(); page && entry) page->SelectEntry(entry->key);
  return 0;
}

// Picks the grid's selection for an item just opened, otherwise the row selected on the list page,
// and the grid's selection again when there is no page. The flag is used up by the read, so a
// second call goes back to the page.
const catalogue::CLibraryContentInfo* CLibraryView::EntryToPlay(CLibraryContentsWnd* contents) {
  if (!contents) return nullptr;
  if (std::exchange(m_PlaySelected, FALSE)) return contents->GetSelectedEntry();
  CLibraryListDlg* page = ListPage();
  return page ? contents->FindEntry(page->GetSelectedItemData()) : contents->GetSelectedEntry();
}

const char* CLibraryView::GetPlayFileName() {
  // A request names its own file (a DVD-VR title without its extension, say).
  if (m_Play.Sending()) {
    m_PlaySelected = FALSE;
    return m_Play.Path();
  }
  const int genre = GetSelectedGenre();
  const catalogue::CLibraryContentInfo* entry = EntryToPlay(GetContentsWnd(genre));
  if (!entry) return nullptr;
  // The stored path goes through the same choice as in PlayContent, so a title gets the same
  // shortened path here as when it is sent.
  const libview::PlayRequest request = libview::ChoosePlayRequest(genre, Patterns(genre), entry->path);
  return m_Play.SetPlaying(request.path, entry->title) ? m_Play.Path() : nullptr;
}

void CLibraryView::SetShellOpener(std::function<bool(const std::string&)> opener) {
  ShellOpener() = opener ? std::move(opener) : OpenWithDesktop;
}

// A call made while another is still running, as can happen when the video window answers a
// request, gets the busy value back and starts nothing. Otherwise 1 means that a link was opened;
// the catalogue genres answer 0 even after a request was sent.
int CLibraryView::PlayContent(int output) {
  if (m_Busy) return m_Busy;
  const BusyHold busy(*this);  // cleared on every way out, an exception's too
  const int genre = GetSelectedGenre();
  if (genre == catalogue::kGenreLinks) {
    const catalogue::CLibraryContentInfo* entry = EntryToPlay(m_LinkContents);
    catalogue::CLinkItem* link = entry ? m_LinkContents->LinkOf(entry->key) : nullptr;
    if (!link) return 0;
    if (ShellOpener()(link->ResolveTarget())) return 1;
    ShowError(kCannotRun);
    return 0;
  }
  catalogue::CLibraryCatalog* catalog = GetCatalog(genre);
  CLibraryCategoryWnd* category = GetCategoryWnd(genre);
  CLibraryContentsWnd* contents = GetContentsWnd(genre);
  int categoryId = -1;
  if (!catalog || !category || !contents || category->GetCheckedItem(&categoryId, nullptr) < 0) return 0;
  const catalogue::CLibraryContentInfo* entry = contents->GetSelectedEntry();
  if (!entry) return 0;
  // Only the key is kept: the entry belongs to the grid, while the steps below may take time and
  // read what they need from the catalogue by key.
  const std::int32_t key = entry->key;
  if (!catalog->CheckFolderMedia(categoryId, false, true, false)) return 0;
  catalogue::CatalogPartInfo part;
  if (!catalog->GetContentPart(key, &part, 1)) {
    ShowError(kPartMissing);
    return 0;
  }
  const libview::PlayRequest request =
      libview::ChoosePlayRequest(genre, Patterns(genre), part.partFolder + "\\" + part.fileName, output);
  if (request.titled) {
    if (part.changerKey != catalogue::kNoChanger) MNDVDChangerSetFolderMode(0);
    catalogue::CCatalogContent content;
    // A content that cannot be read still plays, only without a title.
    const bool titled = catalog->GetContent(key, &content, 1);
    m_Play.Send(request.code, request.path, titled ? &content.title : nullptr);
  } else if (request.code != 0) {
    m_Play.Send(request.code, request.path);
  } else if (!ShellOpener()(request.path)) {
    ShowError(kCannotRun);
  }
  return 0;
}

BOOL CLibraryView::FindFirstContentFile(int genre, CLibItemInfo* item) {
  return libview::FindFirstContentFile(GetCatalog(genre), genre, item) ? TRUE : FALSE;
}

BOOL CLibraryView::FindNextContentFile(CLibItemInfo* item) {
  // The item's own genre chooses the catalogue, whatever genre is shown, so the caller passes back
  // the record it got from the first call.
  return libview::FindNextContentFile(GetCatalog(item->genre), item) ? TRUE : FALSE;
}

void CLibraryView::ShowImageCategory() {
  SelectGenre(catalogue::kGenreImages);
  CLibraryCategoryWnd* category = GetCategoryWnd(catalogue::kGenreImages);
  // The button id of the category of that caption (its catalogue node).
  const int id = category ? category->FindItemByText(m_SlideFolder) : -1;
  // Without that category nothing is played, though the genre has already been switched to
  // pictures.
  if (id < 0) return;
  category->SelectItem(id);
  LoadCategory(catalogue::kGenreImages, TRUE);
  if (m_PrepareSlideShow && m_PrepareSlideShow()) {
    // Set before sending: the sender made in Connect uses SendMessage, so the video side can ask
    // for the slide list before Send returns.
    m_SlideRequest = TRUE;
    m_Play.Send(catalogue::kPlaySlideShow);
  }
}

void CLibraryView::SelectGenreCategory(int index, int genre) {
  // A genre outside 1 to 4 keeps the one now shown, and the index then applies to its categories;
  // links are left alone.
  if (genre >= 1 && genre <= 4) SelectGenre(genre);
  genre = GetSelectedGenre();
  CLibraryCategoryWnd* category = GetCategoryWnd(genre);
  if (!category || category->GetCount() == 0 || genre == catalogue::kGenreLinks) return;
  category->SelectItemByIndex(index);
  LoadCategory(genre, TRUE);
}

void CLibraryView::ShowCategory(std::int32_t key, std::int32_t categoryId, int genre) {
  if (genre >= 1 && genre <= 5) SelectGenre(genre);
  Relayout();
  genre = GetSelectedGenre();
  CLibraryCategoryWnd* category = GetCategoryWnd(genre);
  CLibraryContentsWnd* contents = GetContentsWnd(genre);
  if (!category || !contents) return;
  // A record without its folder: the folder of the content's node.
  if (category->IndexOfId(categoryId) < 0)
    if (catalogue::CLibraryCatalog* catalog = GetCatalog(genre))
      for (const catalogue::CCatalogNode& node : catalog->Nodes())
        if (node.contentKey == key) {
          categoryId = node.parentId;
          break;
        }
  int checked = -1;
  category->GetCheckedItem(&checked, nullptr);
  // A category that is already checked is not loaded again, so an item present in the grid can be
  // selected at once.
  if (category->IndexOfId(categoryId) >= 0 && checked != categoryId) {
    category->SelectItem(categoryId);
    LoadCategory(genre, TRUE);
  }
  // Before the video side has connected (its screen is still being switched to) the open
  // waits for the connection.
  m_OpenWhenConnected = !m_Owner || !::IsWindow(m_Owner) ? key : -1;
  // LoadCategory only starts the load, so the item may still be on its way; the grid then keeps
  // the key and opens the item on arrival.
  contents->SelectById(key);
}

// Searches only the items the shown grid holds by now, so a key still to be loaded answers 0.
int CLibraryView::SelectContent(std::int32_t key) {
  CLibraryContentsWnd* contents = GetContentsWnd();
  for (int i = 0; contents && i < contents->GetCount(); ++i)
    if (contents->GetEntry(i)->key == key) return contents->SelectIndex(i) ? 1 : 0;
  return 0;
}

double CLibraryView::SelectedResumePosition() {
  CLibraryContentsWnd* contents = GetContentsWnd();
  const catalogue::CLibraryContentInfo* entry = contents ? contents->GetSelectedEntry() : nullptr;
  return entry ? entry->resume : 0;
}

int CLibraryView::Connect(HWND owner, DWORD) {
  m_Owner = owner;
  m_Play.SetSender([this](int code) {
    // The window is checked at every send, since the video side may be gone long after it
    // connected; false tells m_Play that nobody received the code.
    if (!m_Owner || !::IsWindow(m_Owner)) return false;
    ::SendMessage(m_Owner, catalogue::kWmLibraryPlayRequest, WPARAM(code), 0);
    return true;
  });
  // The video side learns at once what the shown genre plays.
  if (const int code = catalogue::GenreModeCode(GetSelectedGenre())) m_Play.SendCode(code);
  // An item still loading opens itself when it arrives.
  const std::int32_t waiting = std::exchange(m_OpenWhenConnected, -1);
  const CLibraryContentsWnd* contents = GetContentsWnd();
  const catalogue::CLibraryContentInfo* entry = contents ? contents->GetSelectedEntry() : nullptr;
  // Posted so that Connect returns to the video side before the open sends it a request. The
  // waiting key was already taken out above, so a second connection does not open the item again.
  if (waiting >= 0 && entry && entry->key == waiting && m_hWnd) PostMessage(WM_LIBRARY_ITEM, 1, 0);
  return 1;
}

void CLibraryView::RegistoryNewContent(const catalogue::CNewContentRequest* request) {
  catalogue::CLibraryCatalog* recordings = GetCatalog(catalogue::kGenreRecordings);
  if (!request || !recordings) return;
  const std::int32_t key = catalogue::FileNewContent(*recordings, *request);
  if (key < 0) {
    // The message names the first file of the recording; a request without files fails silently.
    if (!request->files.empty()) ShowError("録画ファイル「" + request->files.front() + "」をライブラリに登録できませんでした.");
    return;
  }
  recordings->Save();
  // The folder may be a new category; the shown one gets the new item.
  CLibraryCategoryWnd* category = GetCategoryWnd(catalogue::kGenreRecordings);
  if (!category) return;
  int selected = -1;
  // The checked category is remembered by id because the refill rebuilds the list, in which a new
  // folder may shift positions.
  category->GetCheckedItem(&selected, nullptr);
  category->FillFromCatalogue(recordings, TRUE);
  category->SelectItem(selected);
  LoadCategory(catalogue::kGenreRecordings, TRUE);
}

// Collects the picture paths from one of two places: the slide-show category's nodes in the
// catalogue after ShowImageCategory, otherwise the items of the shown picture grid. The request
// flag is used up by the call, even when null comes back.
const std::vector<std::string>* CLibraryView::GetSlideList() {
  const BOOL requested = m_SlideRequest;
  if (!requested && GetSelectedGenre() != catalogue::kGenreImages) return nullptr;
  m_SlideRequest = FALSE;
  std::vector<std::string> list;
  const auto isPicture = [this](const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // A name without a dot is never a picture, whatever the patterns say.
    return dot != std::string::npos && libview::MatchesPattern(Patterns(catalogue::kGenreImages), path.substr(dot + 1));
  };
  if (requested) {
    // The slide-show category's pictures, whether or not its items are loaded yet.
    CLibraryCategoryWnd* category = GetCategoryWnd(catalogue::kGenreImages);
    catalogue::CLibraryCatalog* catalog = GetCatalog(catalogue::kGenreImages);
    const int id = category ? category->FindItemByText(m_SlideFolder) : -1;
    catalogue::CCatalogNode folder;
    if (id < 0 || !catalog || !catalog->NodeQuery().GetNode(id, &folder)) return nullptr;
    for (const catalogue::CCatalogNode& node : catalog->Nodes()) {
      catalogue::CatalogPartInfo part;
      if (node.parentId != folder.id || node.contentKey < 0 || !catalog->GetContentPart(node.contentKey, &part, 1))
        continue;
      const std::string path = part.partFolder + "\\" + part.fileName;
      if (isPicture(path)) list.push_back(path);
    }
  } else if (CLibraryContentsWnd* contents = GetContentsWnd(catalogue::kGenreImages)) {
    for (int i = 0; i < contents->GetCount(); ++i)
      if (isPicture(contents->GetEntry(i)->path)) list.push_back(contents->GetEntry(i)->path);
  }
  return m_Slides.Publish(std::move(list));
}

int CLibraryView::SelectImage(int index) {
  const int genre = GetSelectedGenre();
  // In another genre nothing is selected and the answer is that genre's number.
  if (genre != catalogue::kGenreImages) return genre;
  CLibraryContentsWnd* contents = GetContentsWnd(catalogue::kGenreImages);
  return contents && contents->SelectIndex(index) ? 1 : 0;
}
