// What the screens ask of the program, answered by the program itself: the main view, the
// application and the frame on the demo machine, with the screens they made, no fakes. Each
// test drives one step from the screen that asks to the part that acts on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/common/app/start_request.h"
#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/kit/popups/tests/dialog_steps.h"
#include "app/common/settings/settings_readers.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/covers/splash_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/frame/tests/demo_machine.h"
#include "app/main_window/settings/fen_lib_pages.h"
#include "app/main_window/settings/settings_save.h"
#include "app/main_window/settings/settings_sheet.h"
#include "app/main_window/settings/settings_target.h"
#include "app/main_window/settings/tv_pages.h"
#include "app/screens/guide/reserve/auto_condition_views.h"
#include "app/screens/guide/reserve/reserve_record_dlg.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/library/home/slideshow/slide_show_wnd.h"
#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "app/screens/video/dvd/video_view_dvd.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/view/video_view.h"
#include "include/avdeck.h"
#include "platform/base/time.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_view.h"
#include "platform/devices/device_events.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"

namespace {

class HostAnswersTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_POWER", "record", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowTest::SetUp();
    ASSERT_TRUE(shelltest::CopyDemoMachine(BuildDir(), root(), [] { Pump(); }));
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_ExecFirst", "1"), ERROR_SUCCESS);
    app_ = std::make_unique<CTarvoEPGApp>();
    ASSERT_TRUE(app_->InitInstance());
    CSplashBitmapWnd::HideSplashScreen();
    view_ = app_->m_pView;
    ASSERT_NE(view_, nullptr);
    ASSERT_NE(view_->VideoView(), nullptr);
    Settle();  // the start's own screen mode
  }
  void TearDown() override {
    if (app_) app_->ExitInstance();
    Pump();
    app_.reset();
    WindowTest::TearDown();
  }
  // A pending screen-mode change run to its end, one phase per idle period.
  void Settle() {
    Pump();
    for (int i = 0; i < 50 && app_->m_ModeChangeStep != 0; ++i) {
      app_->OnIdle(1);
      Pump();
    }
  }
  void SwitchTo(int mode) {
    ASSERT_TRUE(view_->RequestMode(mode, 1));
    Settle();
    ASSERT_EQ(app_->MainFrame()->m_CurrentMode, mode);
  }
  // Until `done` holds, the messages handled meanwhile; false when it never did.
  static bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 12000; ++i) {
      if (done()) return true;
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // A step that waits for the settings sheet to show and keeps it in `shown`.
  static std::function<bool()> SheetShows(sheet::CSettingsSheet*& shown) {
    return [&shown] {
      shown = dynamic_cast<sheet::CSettingsSheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
      return shown && ::IsWindowVisible(shown->m_hWnd);
    };
  }
  // The settings sheet the main view opens from the tab bar's command, driven from inside its
  // modal loop: `inside` runs on the sheet once it shows, then the sheet ends with `end`.
  void RunSheet(const std::function<void(sheet::CSettingsSheet&)>& inside, UINT end) {
    sheet::CSettingsSheet* shown = nullptr;
    kit::testing::StartSteps({
        SheetShows(shown),
        [&] {
          inside(*shown);
          shown->PressButton(end);
          return true;
        },
    });
    view_->SendMessage(CTarvoEPGView::WM_APP_SETTINGS, 0, 0);
    ASSERT_NE(shown, nullptr) << "no sheet";
  }
  static std::vector<std::string> Items(CWnd* page, UINT id) {
    auto* combo = ctl::ControlOf<ctl::ComboBox>(page->GetDlgItem(id)->m_hWnd);
    std::vector<std::string> items;
    for (int i = 0; i < combo->GetCount(); ++i) items.push_back(combo->GetLBText(i));
    return items;
  }
  CLibraryView* Library() const { return view_->LibraryView(); }

  std::unique_ptr<CTarvoEPGApp> app_;
  CTarvoEPGView* view_ = nullptr;
};

bool Has(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// On the library screen: the item the library pane plays becomes the current row of the
// library's list page. With the slide show running, the settings sheet opened from the tab
// bar's command lists the library's picture and music categories, and what it stores reaches
// the library view (the slide-show category) and the running show (its interval) at once.
TEST_F(HostAnswersTest, TheLibraryScreenTakesTheSheetsValues) {
  SwitchTo(4);
  const catalogue::CLibraryCatalog* recordings = Library()->GetCatalog(catalogue::kGenreRecordings);
  ASSERT_NE(recordings, nullptr);
  ASSERT_GE(recordings->Parts().size(), 2u);
  Library()->SelectGenre(catalogue::kGenreRecordings);
  ASSERT_TRUE(PumpUntil([this] { return Library()->ListPage() && Library()->ListPage()->RowTitles().size() >= 2; }));
  CLibraryListDlg* listPage = Library()->ListPage();
  for (const catalogue::CCatalogContentPart& part : {recordings->Parts()[1], recordings->Parts()[0]}) {
    view_->VideoView()->SetCurrentItemText(part.folder + "\\" + part.fileName);
    EXPECT_EQ(listPage->GetFocusedItemData(), part.key) << part.fileName;
  }

  ASSERT_TRUE(view_->m_pProgramWnd->StartSlideShow());
  CSlideShowWnd* slides = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    CVideoViewBase* pane = view_->VideoView()->GetChildView(CVideoView::kLibrary);
    HWND surface = pane && pane->GetSurface() ? pane->GetSurface()->m_hWnd : nullptr;
    HWND w = nullptr;
    if (surface) {
      EnumChildWindows(surface, [&w](HWND c) {
        char name[64] = {};
        GetClassName(c, name, sizeof name);
        if (std::string(name) == CSlideShowWnd::kClassName) w = c;
        return w == nullptr;
      });
    }
    slides = w ? dynamic_cast<CSlideShowWnd*>(CWnd::FromHandlePermanent(w)) : nullptr;
    return slides && slides->State() == CSlideShow::kRunning;
  }));
  ASSERT_NE(slides->Show().Interval(), 7000);
  ASSERT_EQ(Library()->SlideFolder(), "スライドショー");

  std::vector<std::string> pictures, music;
  RunSheet(
      [&](sheet::CSettingsSheet& s) {
        CPropertyPage* page = s.PageOf(sheet::kLibrary);
        ASSERT_NE(page, nullptr);
        s.SetActivePage(page);
        pictures = Items(page, sheet::CSettingLibDlg::kSlide);
        music = Items(page, sheet::CSettingLibDlg::kMusic);
        HWND list = page->GetDlgItem(sheet::CSettingLibDlg::kSlide)->m_hWnd;
        auto* combo = ctl::ControlOf<ctl::ComboBox>(list);
        combo->SetCurSel(combo->FindStringExact(-1, "旅行"));
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKELONG(sheet::CSettingLibDlg::kSlide, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list));
        page->SetDlgItemText(sheet::CSettingLibDlg::kInterval, "7");
      },
      IDOK);
  EXPECT_TRUE(Has(pictures, "旅行") && Has(pictures, "家族") && Has(pictures, "スライドショー")) << pictures.size();
  EXPECT_TRUE(Has(music, "ミュージック")) << music.size();
  EXPECT_EQ(Library()->SlideFolder(), "旅行");
  EXPECT_EQ(slides->Show().Interval(), 7000);
  EXPECT_EQ(slides->State(), CSlideShow::kRunning);

}

// Apply hands the sheet's values on at once while the sheet stays open; Cancel afterwards
// takes nothing back that was applied.
TEST_F(HostAnswersTest, ApplyHandsTheValuesOnAndTheSheetStays) {
  // The folders a first run makes (this machine skips it), which Apply checks.
  for (const char* folder : {"Image", "Buffer"})
    ASSERT_TRUE(plat::fs::CreateDirectories(std::string("C:\\Users\\Public\\Documents\\TarvoFen View\\") + folder));
  SwitchTo(4);
  ASSERT_EQ(Library()->SlideFolder(), "スライドショー");
  sheet::CSettingsSheet* shown = nullptr;
  std::string applied, box;
  bool stayed = false;
  kit::testing::StartSteps({
      SheetShows(shown),
      [&] {
        CPropertyPage* page = shown->PageOf(sheet::kLibrary);
        shown->SetActivePage(page);
        HWND list = page->GetDlgItem(sheet::CSettingLibDlg::kSlide)->m_hWnd;
        auto* combo = ctl::ControlOf<ctl::ComboBox>(list);
        combo->SetCurSel(combo->FindStringExact(-1, "家族"));
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKELONG(sheet::CSettingLibDlg::kSlide, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list));
        // The button as a click sends it; posted, so that a box it shows runs its own loop.
        HWND apply = ::GetDlgItem(shown->m_hWnd, int(ID_APPLY_NOW));
        if (apply && ::IsWindowEnabled(apply))
          ::PostMessage(shown->m_hWnd, WM_COMMAND, MAKELONG(ID_APPLY_NOW, BN_CLICKED), reinterpret_cast<LPARAM>(apply));
        return true;
      },
      [&] {
        // Either a box is up (read it and answer it) or the values were handed on.
        if (const std::string text = kit::testing::BoxText(shown->m_hWnd); !text.empty()) {
          box = text;
          kit::testing::Press(VK_RETURN);
          return false;
        }
        if (Library()->SlideFolder() != "家族" && box.empty()) return false;
        applied = Library()->SlideFolder();
        stayed = ::IsWindowVisible(shown->m_hWnd) != FALSE;
        shown->PressButton(IDCANCEL);
        return true;
      },
  });
  view_->SendMessage(CTarvoEPGView::WM_APP_SETTINGS, 0, 0);
  EXPECT_EQ(box, "");
  EXPECT_EQ(applied, "家族");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Library()->SlideFolder(), "家族");
}

// The TV page's channel set-up, confirmed, closes the sheet; the opener then asks the frame to
// close and the application starts the set-up at its end (here a program that is not there).
TEST_F(HostAnswersTest, TheAcceptedChannelSetupClosesTheProgram) {
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_ProgPellatune", "NoSuchSetup.exe"),
            ERROR_SUCCESS);
  sheet::CSettingsSheet* shown = nullptr;
  bool asked = false;
  kit::testing::StartSteps({
      SheetShows(shown),
      [&] {
        CPropertyPage* tv = shown->PageOf(sheet::kTv);
        EXPECT_NE(tv, nullptr);
        if (!tv) {
          shown->PressButton(IDCANCEL);
          return true;
        }
        shown->SetActivePage(tv);
        HWND button = ::GetDlgItem(tv->m_hWnd, sheet::CSettingTVDlg::kChannelSetup);
        EXPECT_TRUE(::IsWindowEnabled(button));
        ::PostMessage(tv->m_hWnd, WM_COMMAND, MAKELONG(sheet::CSettingTVDlg::kChannelSetup, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button));
        return true;
      },
      [&] {
        // The question whether to end the program: OK.
        HWND box = ::GetActiveWindow();
        if (!box || box == shown->m_hWnd || !::GetDlgItem(box, 0xFFFF)) return false;
        asked = true;
        ::SendMessage(box, WM_COMMAND, IDOK, 0);
        return true;
      },
  });
  view_->SendMessage(CTarvoEPGView::WM_APP_SETTINGS, 0, 0);
  ASSERT_NE(shown, nullptr) << "no sheet";
  EXPECT_TRUE(asked);
  MSG close;
  EXPECT_TRUE(::PeekMessage(&close, app_->MainFrame()->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the frame is not closed";
  EXPECT_FALSE(app_->StartChannelSetup()) << "the set-up was not asked for";
}

// The sheet's DVD output reaches the DVD pane's engine and its output button on the DVD
// screen, its parental level the DVD engine (the level read back is what the sheet stores),
// and its time-shift and record folders both TV panes at once (each makes its buffer folder
// below the new one).
TEST_F(HostAnswersTest, TheSheetsEngineValuesReachThePanes) {
  SwitchTo(2);
  auto* dvd = dynamic_cast<CVideoViewDVD*>(view_->VideoView()->GetChildView(CVideoView::kDvd));
  ASSERT_NE(dvd, nullptr);
  auto button = [dvd] {
    return dynamic_cast<CBButtonEx2*>(
        CWnd::FromHandlePermanent(::GetDlgItem(dvd->m_hWnd, CVideoViewDVD::kAudioOutputCommand)));
  };
  ASSERT_NE(button(), nullptr);
  const std::unique_ptr<sheet::CSettingsTarget> target = view_->MakeSettingsTarget();
  target->SetDvdAudioOutput(CAvDeck::DVD_AudioOutput_StereoMono);
  EXPECT_EQ(button()->m_Mode, 0) << "mono";
  EXPECT_EQ(dvd->GetAudioOutput(), CAvDeck::DVD_AudioOutput_StereoMono);
  target->SetDvdAudioOutput(CAvDeck::DVD_AudioOutput_Stereo);
  EXPECT_EQ(button()->m_Mode, 1) << "stereo";
  // The indicator shows what the stack plays, not what was asked: surround is no output this
  // stack changes to, so the mono mix chosen before goes on.
  target->SetDvdAudioOutput(CAvDeck::DVD_AudioOutput_StereoMono);
  target->SetDvdAudioOutput(CAvDeck::DVD_AudioOutput_Surround);
  EXPECT_EQ(dvd->GetAudioOutput(), CAvDeck::DVD_AudioOutput_StereoMono);
  EXPECT_EQ(button()->m_Mode, 0) << "still the mono mix";

  for (int rating : {1, 4}) {
    ASSERT_TRUE(target->SetDvdParentalLevel(rating));
    EXPECT_EQ(target->GetDvdRatingCode(), rating);
  }

  target->SetBufferFolder("C:\\新しいバッファ");
  target->SetRecordFolder("C:\\新しい録画");
  EXPECT_TRUE(plat::fs::IsDirectory("C:\\新しいバッファ\\Buffer1"));
  EXPECT_TRUE(plat::fs::IsDirectory("C:\\新しいバッファ\\Buffer2"));
  EXPECT_TRUE(plat::fs::IsDirectory("C:\\新しい録画"));
}

// A second start's "DVDA" steps the DVD output on the DVD screen: the indicator follows what
// the engine then plays (from the mono mix to the swapped channels, a stereo output).
TEST_F(HostAnswersTest, ASecondStartsDvdAudioStepShowsOnTheIndicator) {
  SwitchTo(2);
  auto* dvd = dynamic_cast<CVideoViewDVD*>(view_->VideoView()->GetChildView(CVideoView::kDvd));
  ASSERT_NE(dvd, nullptr);
  auto* button = dynamic_cast<CBButtonEx2*>(dvd->GetControl(CVideoViewDVD::kAudioOutputCommand));
  ASSERT_NE(button, nullptr);
  {
    settings::CSettingDlg record;
    record.m_DVDAudio = CAvDeck::DVD_AudioOutput_StereoMono;
    record.StoreSettings();
  }
  view_->VideoView()->SetDvdAudioOutput(CAvDeck::DVD_AudioOutput_StereoMono);
  ASSERT_EQ(button->m_Mode, 0) << "mono";
  app_->MainFrame()->SendMessage(shell::WM_APP_DVD_AUDIO, 0, 0);
  EXPECT_EQ(dvd->GetAudioOutput(), CAvDeck::DVD_AudioOutput_StereoSwap);
  EXPECT_EQ(button->m_Mode, 1);
}

// A parental level changed behind the password reaches the DVD stack on any screen, right
// after the page's check allowed it; the DVD screen's begin then finds the stored level the
// stack's. A change the check did not allow is refused and the stored level stays.
TEST_F(HostAnswersTest, AParentalLevelBehindThePasswordIsTheStacksOnEveryScreen) {
  ASSERT_NE(app_->MainFrame()->m_CurrentMode, 2);
  const std::unique_ptr<sheet::CSettingsTarget> target = view_->MakeSettingsTarget();
  const discs::ParentalPasswordAccess password = target->ParentalPassword();
  ASSERT_EQ(password.set("4321"), 0);
  auto save = [&target](int rating) {
    sheet::CSheetRecord record;
    sheet::SheetValues values = sheet::ValuesOf(record);
    values.libTypes = record.FileTypes();
    values.v.m_DVDRating = rating;
    sheet::SaveSettings(record, values, *target, {});
  };
  const int before = settings::CSettingDlg().m_DVDRating;
  ASSERT_NE(before, 1);
  ASSERT_EQ(password.check("4321"), 1);
  save(1);
  EXPECT_EQ(target->GetDvdRatingCode(), 1);
  EXPECT_EQ(settings::CSettingDlg().m_DVDRating, 1);
  SwitchTo(2);
  EXPECT_EQ(target->GetDvdRatingCode(), 1);
  EXPECT_EQ(settings::CSettingDlg().m_DVDRating, 1) << "the DVD screen's begin keeps it";

  save(4);  // no check before it
  EXPECT_EQ(target->GetDvdRatingCode(), 1);
  EXPECT_EQ(settings::CSettingDlg().m_DVDRating, 1);
}

// A disc put in after an eject, or into the drive that was empty when the DVD screen began,
// plays: its arrival reaches the frame (as the drive table's watcher sends it), the frame the
// video view and the DVD pane begins the engine's session again. A DVD recording's media-busy
// flag does not keep the arrival away: the DVD screen's begin took the flag and cleared it.
TEST_F(HostAnswersTest, ADiscPutInOnTheDvdScreenPlays) {
  CVideoView* video = view_->VideoView();
  struct Case {
    bool emptyAtBegin;
    int busyBefore;
  } const cases[] = {{false, 0}, {true, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.emptyAtBegin) + std::to_string(c.busyBefore));
    if (app_->MainFrame()->m_CurrentMode == 2) SwitchTo(1);
    if (c.emptyAtBegin) {
      ASSERT_TRUE(plat::fs::SetDriveMedia('D', false));
    }
    video->SetMediaBusy(c.busyBefore);
    SwitchTo(2);
    EXPECT_EQ(video->IsAudioCdMode(), 0) << "the flag is cleared by the session's begin";
    auto* dvd = dynamic_cast<CVideoViewDVD*>(video->GetChildView(CVideoView::kDvd));
    ASSERT_NE(dvd, nullptr);
    if (!c.emptyAtBegin) dvd->SendMessage(WM_COMMAND, CVideoViewDVD::kEjectCommand, 0);
    dvd->UpdateButtons(0);
    ASSERT_EQ(dvd->GetPlayState(), 0);
    ASSERT_FALSE(plat::fs::GetDrive('D')->mediaPresent);

    ASSERT_TRUE(plat::fs::SetDriveMedia('D', true));
    plat::devices::DeviceBroadcastVolume volume;
    volume.dbcv_unitmask = 1u << ('D' - 'A');
    volume.dbcv_flags = plat::devices::kVolumeMedia;
    app_->MainFrame()->SendMessage(WM_DEVICECHANGE, plat::devices::kDeviceArrival, reinterpret_cast<LPARAM>(&volume));
    EXPECT_NE(dvd->GetPlayState(), 0) << "the disc came";
    dvd->SendMessage(WM_COMMAND, CVideoViewDVD::kPlayCommand, 0);
    EXPECT_EQ(dvd->GetEngine()->DVD_GetCurrentState(), CAvDeck::DVD_State_Still) << "the disc's menu";
  }
}

// Reservations and the library's recording categories: the reservation dialog offers them as
// its record folders; a reservation that names one records into that category's folder, not
// into a new folder of that name below the record folder; a folder's room comes from the
// reservation list's capacity estimate.
TEST_F(HostAnswersTest, ReservationsTakeTheLibrarysRecordingCategories) {
  std::vector<std::string> captions[4];
  ASSERT_TRUE(view_->LibraryCategories(captions));
  ASSERT_FALSE(captions[0].empty()) << "the demo's recordings";
  std::vector<std::string> folders;
  kit::testing::StartSteps({
      [&] {
        HWND dialog = ::GetActiveWindow();
        HWND combo = dialog ? ::GetDlgItem(dialog, 1161) : nullptr;
        if (!combo) return false;
        auto* c = ctl::ControlOf<ctl::ComboBox>(combo);
        for (int i = 0; i < c->GetCount(); ++i) folders.push_back(c->GetLBText(i));
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
      },
  });
  view_->m_pReservedList->OpenReserveDialog(nullptr, nullptr, view_);
  EXPECT_EQ(folders, captions[0]);

  const std::string category = captions[0].front();
  const std::optional<std::string> folder = view_->LibraryCategoryFolder(category);
  ASSERT_TRUE(folder.has_value()) << category;
  SYSTEMTIME start = plat::GetLocalTime(), end = start;
  end.wHour = WORD((end.wHour + 1) % 24);
  CVideoView* video = view_->VideoView();
  ASSERT_EQ(video->StartRecording("reserved.mpg", "予約の番組", start, end, 1, 0, 0, category, 1, 0, 0, 1, 1), 1);
  ASSERT_TRUE(video->IsRecording(1));
  EXPECT_TRUE(plat::fs::Exists(*folder + "\\reserved.mpg")) << *folder;
  const std::string base = settings::CSettingDlg().m_VCRRecFileDir;
  EXPECT_FALSE(plat::fs::Exists(plat::fs::JoinPath(base, category)));
  video->StopRecording(1);
  Pump();

  EXPECT_TRUE(view_->HasRecordFolderSpace(base, 1, 0));
  EXPECT_FALSE(view_->HasRecordFolderSpace(base, 100'000'000, 0)) << "two hundred years";
}

// The reservation list's own refresh has the content frame's automatic list write its status
// column.
TEST_F(HostAnswersTest, TheListsRefreshWritesTheAutomaticStatusColumn) {
  CLeaveReserveView* autoList = view_->m_pProgramWnd->AutoList();
  ASSERT_NE(autoList, nullptr);
  ASSERT_TRUE(autoList->AddCondition(kConditionTypeKeyword, "どこにもない番組", {}, false));
  CListCtrl& list = autoList->m_List;
  ASSERT_EQ(list.GetItemCount(), 1);
  list.SetItemText(0, 2, "");
  view_->m_pReservedList->Book().RunRefreshSequence();
  EXPECT_FALSE(list.GetItemText(0, 2).empty());
}

}  // namespace
