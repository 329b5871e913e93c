// The settings sheet opened from the tab bar, and what it tells the running program: the
// main view answers the sheet's target with its video view, lists, guide and design.
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/settings/settings_sheet.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/library/catalogue/catalog_queries.h"
#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/video/view/video_view.h"
#include "platform/base/time.h"

namespace {

// A catalogue's top nodes (the drives) and their children, as the category lists take them.
std::vector<sheet::CatalogueTop> CatalogueTops(catalogue::CLibraryCatalog& catalog) {
  // Works in two passes, tops first and children after. FindNextChild is given no parent, so the
  // query carries its position from one call to the next, and both passes use the same query. Each
  // search therefore runs to its end, marked by an id of -1, before another begins.
  std::vector<sheet::CatalogueTop> tops;
  catalogue::CCatalogNode child;
  catalogue::CCatalogQuery& q = catalog.NodeQuery();
  for (std::int32_t id = q.FindFirstChild("/", &child); id != -1; id = q.FindNextChild(&child))
    if (!child.name.empty()) tops.push_back({child.name, {}});
  // Unnamed top nodes were dropped above, so no search starts from an empty name here; children
  // are kept with their ids whatever their name.
  for (sheet::CatalogueTop& top : tops)
    for (std::int32_t id = q.FindFirstChild(top.name, &child); id != -1; id = q.FindNextChild(&child))
      top.children.push_back({child.name, child.id});
  return tops;
}

// Answers the settings sheet from the main view and what hangs on it. Every call checks that the
// part it needs is there: without a video view the setters do nothing and the queries give a
// fallback. It holds the view by reference, so it must not outlive it.
class CViewSettingsTarget : public sheet::CSettingsTarget {
 public:
  explicit CViewSettingsTarget(CTarvoEPGView& view) : view_(view) {}

  HWND VideoWindow() const override { return video() ? video()->m_hWnd : nullptr; }
  bool IsTvPaneCurrent() const override { return video() && video()->IsTvPaneCurrent(); }
  bool IsRecording() const override { return video() && video()->IsRecording(0); }
  int ScreenMode() const override { return view_.CurrentMode(); }
  bool HasMainView() const override { return view_.m_hWnd != nullptr; }
  bool HasFenPanel() const override { return view_.HasFenPanel(); }
  void SetFenMusicFolder(const std::string& category, int id) override { view_.SelectFenMusic(category, id); }
  // Unlike the neighbouring queries, this one answers true while there is no video view.
  bool HasAudioChip() const override { return !video() || video()->HasAudioChip(0); }

  void SetPicture(int brightness, int contrast, int hue, int saturation) override {
    if (!video()) return;
    video()->SetBrightness(brightness);
    video()->SetContrast(contrast);
    video()->SetHue(hue);
    video()->SetSaturation(saturation);
  }
  void SetVoiceMode(int mode) override {
    if (video()) video()->SetVoiceMode(mode);
  }
  void SetPlaySpeedValue(int index, double speed) override {
    if (video()) video()->SetPlaySpeedValue(index, speed);
  }
  void SetBufferMinutes(int minutes) override {
    if (video()) video()->SetBufferMinutes(minutes);
  }
  void SetBufferFolder(const std::string& folder) override {
    if (video()) video()->SetBufferFolder(folder);
  }
  void SetRecordFolder(const std::string& folder) override {
    if (video()) video()->SetRecordFolder(folder);
  }
  void SetRecLevel(int level) override {
    if (video()) video()->SetRecLevel(level);
  }
  void SetAudioSamplingRate(int index) override {
    if (video()) video()->SetAudioSamplingRate(index);
  }
  // The output and its button change together, so the button keeps showing the code just set.
  void SetDvdAudioOutput(int code) override {
    if (!video()) return;
    video()->SetDvdAudioOutput(code);
    video()->UpdateAudioOutputButton(code);
  }
  bool SetDvdParentalLevel(int level) override { return video() && video()->SetDvdParentalLevel(level) != 0; }
  // -1 is the answer when there is no video view to ask.
  int GetDvdRatingCode() const override { return video() ? video()->GetDvdRatingCode() : -1; }
  discs::ParentalPasswordAccess ParentalPassword() override {
    return video() ? video()->ParentalPassword() : discs::ParentalPasswordAccess{};
  }
  int GetDvdAudioCapabilities() const override { return video() ? video()->GetDvdAudioCapabilities() : 0; }
  bool SpdifPresent() const override { return TarvoApp() && TarvoApp()->SpdifPresent(); }
  bool HasDvdDecodeEngine() const override { return video() && !video()->LacksDvdEngine(); }
  // No value means there is no library view or no such catalogue; an empty list means the
  // catalogue is there but has no named top nodes.
  std::optional<std::vector<sheet::CatalogueTop>> Catalogue(bool pictures) const override {
    CLibraryView* library = view_.LibraryView();
    catalogue::CLibraryCatalog* catalog =
        library ? library->GetCatalog(pictures ? catalogue::kGenreImages : catalogue::kGenreSound) : nullptr;
    if (!catalog) return std::nullopt;
    return CatalogueTops(*catalog);
  }
  void SetMusicFolder(const std::string& category, int id) override {
    if (video()) video()->SetMusicFolder(category, id);
  }
  void SetSlideFolder(const std::string& path) override {
    if (video()) video()->SetSlideFolder(path);
  }
  void SetSlideInterval(int seconds) override {
    if (video()) video()->SetSlideInterval(seconds);
  }
  void RefreshContentReservations() override {
    if (view_.m_pProgramWnd) view_.m_pProgramWnd->RefreshReservations();
  }
  void RefreshReservedList() override {
    if (view_.m_pReservedList) view_.m_pReservedList->RefreshReservations();
  }
  void RefreshGuide() override {
    if (view_.m_pFrame) view_.m_pFrame->RefreshGuide(0);
  }
  void SetLibrarySlideFolder(const std::string& category) override {
    if (CLibraryView* library = view_.LibraryView()) library->SetSlideFolder(category);
  }
  // The design is chosen for the current minute of the day, so 18:30 is passed as 1110. The
  // sheet's own record is used, not one read anew from the settings.
  void SelectDesign(const settings::CSettingsMirror& record) override {
    CTarvoEPGApp* app = TarvoApp();
    if (!app) return;
    const SYSTEMTIME now = plat::GetLocalTime();
    app->m_Skin.SelectDesign(record, now.wHour * 60 + now.wMinute);
  }
  // Returns a copy of the document's keywords, empty while there is no application or document.
  std::vector<std::string> GuideKeywords() const override {
    const CTarvoEPGApp* app = TarvoApp();
    const CTarvoEPGDoc* doc = app ? app->Document() : nullptr;
    return doc ? doc->m_EpgTable.keywords : std::vector<std::string>{};
  }
  void RequestChannelSetupAtExit() override {
    if (CTarvoEPGApp* app = TarvoApp()) app->RequestChannelSetupAtExit();
  }

 private:
  // Fetched from the view at each call and not kept, because a design change makes the view's
  // windows anew and a stored pointer could then dangle.
  CVideoView* video() const { return view_.m_pVideoView; }
  CTarvoEPGView& view_;
};

}  // namespace

std::unique_ptr<sheet::CSettingsTarget> CTarvoEPGView::MakeSettingsTarget() {
  return std::make_unique<CViewSettingsTarget>(*this);
}

// Posted, not called, so the handler that asked for the settings returns before the sheet opens.
void CTarvoEPGView::OpenSettings() { PostMessage(WM_APP_SETTINGS, 0, 0); }

// A request that arrives during a pending mode change is dropped, not put off; the user has to ask
// again.
LRESULT CTarvoEPGView::OnSettingsRequest(WPARAM, LPARAM) {
  if (IsModeChangePending()) return 0;
  const std::unique_ptr<sheet::CSettingsTarget> target = MakeSettingsTarget();
  if (sheet::RunSettingsSheet(*target, sheet::CurrentEnv())) {
    // A true result from the sheet ends the program. The close is posted so that this handler
    // returns and the target is destroyed before the frame handles it; the focus is left alone, as
    // the windows are about to go.
    if (m_pFrame) m_pFrame->PostMessage(WM_CLOSE, 0, 0);
    return 0;
  }
  FocusVideoView();
  return 0;
}
