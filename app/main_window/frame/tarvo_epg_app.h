// The main program's application object: start (one instance per machine, command line,
// hand-off, first run), end, idle work and pre-translation; the program-wide state the
// windows read.
#pragma once

#include <memory>
#include <string>

#include "app/screens/guide/model/epg_slots.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/common/app/single_instance.h"
#include "app/common/app/skin_binding.h"
#include "app/common/app/spdif_switch.h"
#include "app/common/app/start_request.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/covers/fade_wnd.h"
#include "app/common/settings/settings_services.h"
#include "app/screens/library/views/list_page/library_list_host.h"
#include "app/screens/video/view/video_host.h"
#include "outside/chtable/channel_table.h"
#include "platform/framework/app.h"
#include "platform/framework/doc_view.h"

class CTarvoEPGDoc;
class CTarvoEPGView;
class CMainFrame;
class CVideoView;

// Also the guide's host and the content frame's (bound while the object lives), what the
// video view asks of the application, and the library list page's host.
class CTarvoEPGApp : public CWinApp,
                     public guide::GuideHost,
                     public CContentHost,
                     public video::CVideoAppHost,
                     public CLibraryListHost {
 public:
  CTarvoEPGApp();
  ~CTarvoEPGApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG count) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Loads the design of the time of day when its time has come (idle time and the frame's timer).
  void CheckDesign();
  // Sets the Fen full-screen request when the settings ask for Fen in full screen; answers it.
  int CheckFenFullScreen();
  // The tuner-board flag (the settings services') and the outside player's S/PDIF, from the
  // video view; with none both stay as they are.
  void TakeVideoViewFacts(const CVideoView* video);
  // The main view's large-video flag; FALSE while there is no main view.
  BOOL IsBigVideoWindow() const;
  void RunChannelSetup();
  BOOL StartChannelSetup();
  void RequestChannelSetupAtExit() { m_ChannelSetupAtExit = 1; }
  void StartFade(COLORREF colour, HWND owner, const RECT& r) override { fade_.StartFade(colour, owner, r); }
  // A fade cover shows over a change of page unless the screen mode is changing or the video is large.
  bool MayFade() const override { return m_ModeChangeStep == 0 && !IsBigVideoWindow(); }
  void EndFade() { fade_.EndFade(); }
  guide::GuideCellMetrics CellMetrics() const override;
  // The guide's host.
  int CurrentDay() const override { return m_CurrentEpgDay; }
  void SetCurrentDay(int day) override { m_CurrentEpgDay = day; }
  void SetDayCount(int days) override { m_EpgDayCount = days; }
  guide::RememberedCell Remembered() const override { return {m_Time, m_Channel, m_ChannelName}; }
  void Remember(const guide::RememberedCell& cell) override;
  int DisplayAttrib() const override { return m_DisplayAttrib; }
  std::string KeyWord() const override { return m_KeyWord; }
  void SetKeyWord(const std::string& word) override { m_KeyWord = word; }
  chtable::CChannelTable& ChannelTable() override { return m_ChannelTable; }
  bool MultiLayout() const override;
  const CTarvoEPGDoc* Document() const override;
  // The video view's share.
  int PendingModeStep() const override { return m_ModeChangeStep; }
  void SetPendingModeStep(int step) override { m_ModeChangeStep = step; }
  bool FenFullScreenRequested() const override { return m_FenFullScreenRequest != 0; }
  void ClearFenFullScreenRequest() override { m_FenFullScreenRequest = 0; }
  void SetViewCreationFailed() override { m_ViewCreationFailed = 1; }
  void SetTunerCount(int count) override { m_TunerCount = count; }
  bool SpdifPresent() const override { return m_Spdif.known != 0; }
  bool SpdifOn() const override { return m_Spdif.known && m_Spdif.value == 1; }
  const chtable::CChannelTable& Channels() const override { return m_ChannelTable; }
  // The start reads no panel-fit capability on these machines: no speed is forced for it.
  int PanelFitCapability() const override { return 0; }
  int DisplayAspectCode() const override { return m_Services.DisplayAspect(); }
  bool IsConsoleSession() const override { return m_Services.IsConsoleSession() != FALSE; }
  HBITMAP LoadSkinBitmap(const char* name) const override;
  void GetVideoColours(COLORREF* background, COLORREF* text) const override;
  // The library list page's share: the main view's library view and video view.
  bool IsTvOutAvailable() const override;
  // A warning box with OK and the program's name as its title (also written to stderr).
  void ShowMessage(const std::string& text) const;
  static const char* const kAppName;
  static const char* const kRegistryKey;
  // The frame's window is gone: message boxes have no owner from now on.
  void MainFrameDestroyed() { m_pMainWnd = nullptr; }
  // Makes the document, the main frame and the main view through the single-document
  // template (the frame stays hidden); false when the document or a window could not be made.
  bool OpenMainDocument();
  // The main frame while its window exists.
  CMainFrame* MainFrame() const;
  static constexpr UINT kDocTemplateId = 128;

  std::string m_KeyWord;
  chtable::CChannelTable m_ChannelTable;
  int m_FontSize = 2;
  int m_DisplayAttrib = 248;
  int m_CurrentEpgDay = 0;
  int m_EpgDayCount = 0;  // written by the date bar
  int m_Time = 720;
  int m_Channel = 0;
  std::string m_ChannelName;  // the remembered guide selection's channel
  shell::StartRequest m_Request;
  int m_NotReady = 1;
  CTarvoEPGDoc* m_pDoc = nullptr;
  CTarvoEPGView* m_pView = nullptr;
  int m_ViewCreationFailed = 0;
  // The staged screen-mode change: the next phase (0 none), and full screen asked for after it.
  int m_ModeChangeStep = 0;
  int m_FenFullScreenRequest = 0;
  int m_TunerCount = 0;
  int m_VCDSupport = 0;
  shell::CSkinBinding m_Skin;
  shell::SpdifState m_Spdif;
  settings::CSettingsServices m_Services;
  shell::ModelFlags m_Model;

 private:
  guide::GuideCellMetrics m_CellMetrics[3] = {{176, 18}, {150, 14}, {132, 12}};
  int m_ChannelSetupAtExit = 0;
  int m_StartFinished = 0;
  int m_FirstLibraryEntry = 0;
  std::string ChannelSetupName() const;
  std::string ChannelSetupProgram() const;
  void CloseMainFrame();
  shell::InstanceMutex instance_;
  CFadeHolder fade_;
  CSingleDocTemplate* template_ = nullptr;  // owned by the framework's application
};

CTarvoEPGApp* TarvoApp();
