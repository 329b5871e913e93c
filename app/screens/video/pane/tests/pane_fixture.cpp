/*
 * Sets up what a pane needs in a test: the skin library, a frame window and a container window
 * inside it. The kit's image loader is a plain function without a context argument, so it reaches
 * the fixture's container through gContainer, which SetUp sets and TearDown clears. Only one
 * fixture can therefore be live at a time.
 */
#include "app/screens/video/pane/tests/pane_fixture.h"

#include "app/common/kit/popups/kit_skin.h"
#include "platform/framework/doc_view.h"
#include "platform/gfx/dib.h"

namespace video::testing {
namespace {
const FakeContainer* gContainer = nullptr;
BOOL LoadFromContainer(HBITMAP* bitmap, const char* name) {
  // A handle that is already set is refused, since overwriting it would lose the bitmap.
  if (!bitmap || *bitmap || !gContainer) return FALSE;
  *bitmap = gContainer->LoadSkinBitmap(name);
  return *bitmap != nullptr;
}
}  // namespace

HBITMAP FakeContainer::LoadSkinBitmap(const char* name) const {
  auto file = bitmapFiles.find(name);
  // A listed file wins over the skin library, and if it cannot be loaded there is no fallback to
  // the library.
  if (file != bitmapFiles.end()) return gfx::LoadBitmapFromBmp(plat::testing::ReadFile(file->second));
  HBITMAP b = nullptr;
  if (loadResource && loadResource(&b, name)) return b;
  return nullptr;
}

void PaneTest::SetUp() {
  WindowTest::SetUp();
  skin_ = plat::LoadLibrary("TarvoRes00.DLL");
  // A failure here leaves SetUp early, but TearDown still runs, hence its null checks.
  ASSERT_NE(skin_, nullptr);
  container_.loadResource = reinterpret_cast<PFN_LoadTarvoResource>(plat::GetProcAddress(skin_, "LoadTarvoResource"));
  container_.videoColours =
      reinterpret_cast<PFN_GetTarvoColorForVideo>(plat::GetProcAddress(skin_, "GetTarvoColorForVideo"));
  gContainer = &container_;
  kitSkin_.pfnLoadTarvoResource = &LoadFromContainer;
  kit::BindSkin(&kitSkin_);
  shell::SetBoundSkin(&kitSkin_);
  fw::RegisterFrameworkClasses();
  WNDCLASS wc;
  wc.lpszClassName = "PaneTestWindow";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RegisterClass(&wc);
  frame_ = CreateWindowEx(0, "PaneTestWindow", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
  containerWnd_ = CreateWindowEx(0, "PaneTestWindow", "container", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20, 40,
                                 700, 500, frame_, 1, nullptr);
  SetWindowProc(containerWnd_, [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    // Records the keys that reach the container, in order, and still lets the default handling
    // follow.
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) container_.keys.push_back(UINT(wp));
    return DefWindowProc(h, msg, wp, lp);
  });
  container_.frame = frame_;
  container_.wnd = containerWnd_;
}

void PaneTest::TearDown() {
  // Destroying the frame takes the container and its panes along. The skin stays bound and loaded
  // until the messages are pumped, so late handlers can still use it.
  if (frame_) DestroyWindow(frame_);
  Pump();
  kit::BindSkin(nullptr);
  shell::SetBoundSkin(nullptr);
  gContainer = nullptr;
  if (skin_) plat::FreeLibrary(skin_);
  WindowTest::TearDown();
}

CVideoViewBase* PaneTest::MakePane(RECT r, unsigned kind, int index) {
  CVideoViewBase* pane = fw::Adopt(std::make_unique<CVideoViewBase>());
  pane->SetContainer(&container_);
  pane->SetEngineKind(kind);
  pane->SetEngineIndex(index);
  if (!pane->Create(WS_VISIBLE, r, CWnd::FromHandle(containerWnd_), 100 + index)) return nullptr;
  // TV index 0 gives view kind 1 and index 1 gives 2; a DVD pane gets 3 and any other 4.
  pane->SetViewKind(kind == kAvDeckKindTv ? index + 1 : kind == kAvDeckKindDvd ? 3 : 4);
  pane->SetActive(TRUE);
  container_.current = pane;
  pane_ = pane;
  Pump();
  return pane;
}

}  // namespace video::testing
