/*
 * Turns commands, scroll codes and timer ticks into calls on the DVD engine, and turns the
 * engine's answers into buttons, seek bar, position text and front-panel data. The state tick runs
 * UpdateButtons, which refreshes m_PlayState and then sets the controls from it; the position tick
 * only moves the seek bar. The state, seek and rectangle arithmetic is left to the dvd_rules
 * functions, which take plain values. Entering the screen runs OnModeChange phases in order: 2
 * begins the engine and the state timer, 3 starts the position timer and shows the picture, and 1
 * undoes both on the way out. m_UserMoved links the transport methods to the CD repeat check,
 * which must tell a user's move from a track that ended.
 */
#include "app/screens/video/dvd/video_view_dvd.h"

#include <algorithm>
#include <map>

#include "app/common/settings/drive_search.h"
#include "app/common/settings/setting_dlg.h"
#include "app/screens/video/dvd/dvd_menus.h"
#include "app/screens/video/dvd/dvd_rules.h"
#include "app/screens/video/pane/display_mode.h"
#include "app/screens/video/pane/pane_rules.h"
#include "app/screens/video/pane/pane_bitmaps.h"
#include "app/screens/video/pane/skin_button_row.h"
#include "app/screens/video/pane/surface_menus.h"
#include "app/screens/video/pane/video_back.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "include/mtlcdd.h"
#include "platform/fs/drives.h"
#include "platform/ui/display_modes.h"

IMPLEMENT_DYNCREATE(CVideoViewDVD, CVideoViewBase)

namespace dvd = video::dvd;

namespace {


using V = CVideoViewDVD;
// ApplyControlStates walks this table when there is no disc, so a button added here is switched
// off there without more code. Its place still has to be added in LayoutControls.
constexpr video::SkinButtonSpec kDvdButtons[] = {
    {V::kPlayCommand, "Play", "再生/一時停止", "PLAY_BTN_", "PLAY_BTN_D", true, nullptr, false},
    {V::kSpeed1Command, "Speed1", "スピード1(等倍)", "SPEED_BTN_1_", "SPEED_BTN_1_D", true, nullptr, false},
    {V::kSpeed2Command, "Speed2", "スピード2", "SPEED_BTN_2_", "SPEED_BTN_2_D", true, nullptr, false},
    {V::kSpeed3Command, "Speed3", "スピード3", "SPEED_BTN_3_", "SPEED_BTN_3_D", true, nullptr, false},
    {V::kSeekBackCommand, "SBPrev", "前方へのシーク", "SLIDER_PREV_BTN_", nullptr, false, nullptr, false},
    {V::kSeekForwardCommand, "SBNext", "後方へのシーク", "SLIDER_NEXT_BTN_", nullptr, false, nullptr, false},
    {V::kRewindCommand, "FR", "巻き戻し", "FR_BTN_", "FR_BTN_D", true, nullptr, false},
    {V::kStopCommand, "Stop", "停止", "STOP_BTN_", nullptr, false, nullptr, false},
    {V::kFastForwardCommand, "FF", "早送り", "FF_BTN_", "FF_BTN_D", true, nullptr, false},
    {V::kPrevChapterCommand, "Prev", "前へ", "CT_PREV_BTN_", nullptr, false, nullptr, false},
    {V::kNextChapterCommand, "Next", "次へ", "CT_NEXT_BTN_", nullptr, false, nullptr, false},
    {V::kRecordCommand, "Record", "録画", "RECORD_BTN_", "RECORD_BTN_REC", true, "RECORD_BTN_REC2", true},
    {V::kAudioOutputCommand, "DVDSound", "ステレオ/モノラル", "DVD_MONO_BTN_", "DVD_STEREO_BTN_", false, nullptr,
     false},
    {V::kTitleMenuCommand, "Title", "タイトル", "TITLE_BTN_", nullptr, false, nullptr, false},
    {V::kRootMenuCommand, "Menu", "メニュー", "MENU_BTN_", nullptr, false, nullptr, false},
    {V::kEjectCommand, "Eject", "イジェクト", "EJECT_BTN_", nullptr, false, nullptr, false},
};
constexpr const char* kSeekBarTip = "シークバー";
// The range the bar has until the first position tick replaces it with one taken from the title,
// for example 0 to 60 for a title of 65 seconds.
constexpr int kSeekBarMax = 200, kSeekBarPage = 10;

constexpr auto Blit = video::BlitBitmap;

// Right and bottom edges are exclusive, so rectangles that only touch do not intersect: with
// a.right 10 and b.left 10 the test 10 < 10 fails.
bool Intersects(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}


}  // namespace

// Adds the page size last given to the seek bar to the button row, so that OnPositionTick can tell
// whether a new one has to be sent.
struct CVideoViewDVD::DvdControls : video::SkinButtonRow {
  int seekPage = kSeekBarPage;

  void Create(CWnd* pane) { SkinButtonRow::Create(pane, kDvdButtons, kSeekBar, kSeekBarTip, kSeekBarMax, seekPage); }
  void Reload() {
    SkinButtonRow::Reload(kDvdButtons);
    seekBar->SetRange(0, kSeekBarMax, TRUE);
    // The kept value is set together with the control's. Were it left at the old page, the next
    // position tick could find it equal to the wanted page and not send it.
    seekBar->SetPageSize(seekPage = kSeekBarPage);
  }
};

CVideoViewDVD::CVideoViewDVD() : m_DvdControls(std::make_unique<DvdControls>()) {
  SetEngineKind(kAvDeckKindDvd);
  m_PlayState = dvd::kStopped;
  MapCommand(kPlayCommand, &CVideoViewDVD::Play);
  MapCommand(kPauseCommand, &CVideoViewDVD::Pause);
  MapCommand(kStopCommand, &CVideoViewDVD::OnStopButton);
  MapCommand(kFastForwardCommand, &CVideoViewDVD::FastForward);
  MapCommand(kRewindCommand, &CVideoViewDVD::FastRewind);
  MapCommand(kNextChapterCommand, &CVideoViewDVD::SkipDown);
  MapCommand(kPrevChapterCommand, &CVideoViewDVD::SkipUp);
  MapCommand(kEjectCommand, &CVideoViewDVD::Eject);
  MapCommand(kTitleMenuCommand, &CVideoViewDVD::OnTitleMenu);
  // The button and the menu entry have separate ids for one action; the root menu below is mapped
  // twice in the same way.
  MapCommand(20001, &CVideoViewDVD::OnTitleMenu);
  MapCommand(kRootMenuCommand, &CVideoViewDVD::OnRootMenu);
  MapCommand(20000, &CVideoViewDVD::OnRootMenu);
  MapCommand(20002, &CVideoViewDVD::OnChapterMenu);
  MapCommand(20003, &CVideoViewDVD::OnAngleMenu);
  MapCommand(20004, &CVideoViewDVD::OnCaptionsOff);
  MapCommand(20005, &CVideoViewDVD::OnCaptionsOn);
  MapCommand(kSeekForwardCommand, &CVideoViewDVD::SeekForward);
  MapCommand(kSeekBackCommand, &CVideoViewDVD::SeekBack);
  MapCommand(kAudioOutputCommand, &CVideoViewDVD::OnAudioOutputButton);
  MapCommandRange(video::kRepeatNone, video::kRepeatAll, &CVideoViewDVD::OnRepeatCommand);
  // All these ranges end in RunMenuCommand, which picks the menu from the id again. A range added
  // here needs a branch there too, or its commands do nothing but set m_UserMoved.
  for (auto [first, last] : {std::pair{dvd::kAudioFirst, dvd::kAudioLast},
                             {dvd::kSubtitleFirst, dvd::kSubtitleOff},
                             {dvd::kKaraokeFirst, dvd::kKaraokeLast},
                             {dvd::kAngleFirst, dvd::kAngleLast},
                             {dvd::kChapterFirst, dvd::kChapterLast},
                             {dvd::kTrackFirst, dvd::kTrackLast},
                             {dvd::kScreenSizeFirst, dvd::kScreenSizeLast},
                             {dvd::kTitleFirst, dvd::kTitleLast}})
    MapCommandRange(first, last, &CVideoViewDVD::RunMenuCommand);
  MapMessage(kPauseMessage, &CVideoViewDVD::OnPauseMessage);
  MapMessage(kPlayMessage, &CVideoViewDVD::OnPlayMessage);
}

CVideoViewDVD::~CVideoViewDVD() = default;

// Precondition: m_Services is set, as there is no test here. OnCreate refuses to create the window
// without it.
video::CDvdServices& CVideoViewDVD::Services() {
  return *m_Services;
}

bool CVideoViewDVD::MiniPlayerOpen() const { return m_pContainer && m_pContainer->IsMiniPlayerOpen(); }

CWnd* CVideoViewDVD::GetControl(UINT id) const { return m_DvdControls->Control(id); }

// --- creation and destruction ------------------------------------------------------------------

int CVideoViewDVD::OnCreate(CREATESTRUCT* cs) {
  // Returning -1 makes the window creation fail. The services are tested first because the calls
  // further down reach them through Services(), which does not test.
  if (!m_Services || CVideoViewBase::OnCreate(cs) == -1) return -1;
  // The CD player only borrows the engine, so OnDestroy has to take the pointer away again before
  // the base frees it.
  m_CdPlayer.SetEngine(m_pEngine);
  m_DvdControls->Create(this);
  // 10 points at the screen's 96 dots an inch.
  m_TextFont.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  LoadImages();
  UpdateButtons(0);
  OnVolumeKey();
  return 0;
}

void CVideoViewDVD::LoadImages() {
  // The bitmaps come from the container's skin, so without a container the pane keeps whatever it
  // has.
  if (!m_pContainer) return;
  m_SpeedBack.Attach(m_pContainer->LoadSkinBitmap("SPEED_BACK"));
  for (int i = 0; i < 4; ++i) m_Corners[i].Attach(m_pContainer->LoadSkinBitmap(video::kVideoCornerNames[i]));
}

void CVideoViewDVD::LoadSkin() {
  CVideoViewBase::LoadSkin();
  // The new faces must be in place before LayoutControls runs below, because ColumnX and
  // ColumnLimit work from the width of the loaded faces.
  m_DvdControls->Reload();
  UpdateButtons(0);
  OnVolumeKey();
  LoadImages();
  CRect client;
  GetClientRect(&client);
  LayoutControls(client.Width(), client.Height());
  Invalidate();
}

void CVideoViewDVD::OnDestroy() {
  MTLCDD_ShowIdle();
  for (CBitmap& b : m_Corners) b.DeleteObject();
  if (m_DvdControls->tips && m_DvdControls->tips->m_hWnd) m_DvdControls->tips->DestroyWindow();
  // Teardown goes from user to owner: the CD player closes and lets go of the engine, the engine
  // ends DVD play, the timers stop, and Term comes last before the base. The timers are stopped
  // while the window still exists, since StopTimer skips KillTimer without one.
  m_CdPlayer.Close();
  m_CdPlayer.SetEngine(nullptr);  // the base frees the engine
  if (m_pEngine) m_pEngine->DVD_End();
  StopTimer(kStateTimer);
  StopTimer(kPositionTimer);
  if (m_pEngine) m_pEngine->Term();
  CVideoViewBase::OnDestroy();
}

// --- timers ---------------------------------------------------------------------------------------

void CVideoViewDVD::StartTimer(UINT_PTR id) {
  // Any id other than kStateTimer is taken for the position timer, so callers must pass one of the
  // two.
  UINT_PTR& kept = id == kStateTimer ? m_StateTimer : m_PositionTimer;
  // Starting a running timer changes nothing, so callers need not know whether it runs. Without a
  // window nothing is started and nothing is kept, so a later call can still start it.
  if (kept || !m_hWnd) return;
  kept = SetTimer(id, kTimerMs);
}

void CVideoViewDVD::StopTimer(UINT_PTR id) {
  UINT_PTR& kept = id == kStateTimer ? m_StateTimer : m_PositionTimer;
  if (!kept) return;
  if (m_hWnd) KillTimer(id);
  // Cleared even when the window is gone, otherwise StartTimer would take the timer for running
  // and never start it again.
  kept = 0;
}

void CVideoViewDVD::OnTimer(UINT_PTR id) {
  if (id == kStateTimer || id == kPositionTimer) {
    // Both timers share this flag. A tick that arrives while another is still being handled, as
    // can happen when a call inside it pumps messages, is dropped and not queued; the next one
    // catches up.
    if (m_InTimer) return;
    m_InTimer = true;
    if (id == kStateTimer) OnStateTick();
    else OnPositionTick();
    m_InTimer = false;
    return;
  }
  CVideoViewBase::OnTimer(id);
}

void CVideoViewDVD::OnStateTick() {
  // Taken before UpdateButtons, which overwrites m_PlayState. RepeatCd and the test below both
  // need the pair of old and new state, such as playing before and stopped now.
  const int before = m_PlayState;
  UpdateButtons(1);
  OnVolumeKey();
  RepeatCd(before);
  // Playback has just started: the engine takes the DVD audio output again.
  if (m_pEngine && (before == dvd::kNoDisc || before == dvd::kStopped)) {
    // Asks the engine itself, whose codes 0 and 1 PaneStateFor maps to no disc and stopped. Any
    // other code after one of those two states counts as a start.
    const int now = m_pEngine->DVD_GetCurrentState();
    if (now != 0 && now != 1) Services().ReapplyDvdAudioOutput();
  }
  // The flag is cleared on the first tick that finds the countdown already at 0: from 2, two ticks
  // count down and the third clears it.
  if (m_DisplayChangeCountdown > 0) --m_DisplayChangeCountdown;
  else m_SpeedForced = 0;
}

void CVideoViewDVD::OnPositionTick() {
  // Relies on the active states being numbered without a gap from kPlaying to kRewind; several
  // methods here use the same range test. In other states the bar stays as it was.
  if (!m_pEngine || m_PlayState < dvd::kPlaying || m_PlayState > dvd::kRewind) return;
  int length = 0, position = 0;
  // A failed read counts as 0, and a length of 0 gives an empty bar, not a stale one.
  if (m_pEngine->DVD_GetLength(&length) != 0) length = 0;
  if (m_pEngine->DVD_GetPosition(&position) != 0) position = 0;
  // A 65 second title at 30 with a step of 15 gives range 0 to 60, page 15 and thumb 30, since the
  // last 5 seconds are kept out of reach. A 65539 second title is scaled to 0 to 32767.
  const dvd::SeekBar b = dvd::SeekBarFor(length, position, settings::CSettingDlg().m_VCRSeekBarSec);
  CSkinSliderCtrl* bar = m_DvdControls->seekBar.get();
  if (!bar || !bar->m_hWnd) return;
  // Range, page and thumb are each sent only when they differ, so a tick that changes nothing
  // causes no redraw.
  if (bar->GetRangeMax() != b.maximum || bar->GetRangeMin() != b.minimum) bar->SetRange(b.minimum, b.maximum, FALSE);
  if (m_DvdControls->seekPage != b.page) bar->SetPageSize(m_DvdControls->seekPage = b.page);
  if (bar->GetPos() != b.thumb) {
    bar->SetPos(b.thumb);
    bar->Invalidate(FALSE);
  }
}

void CVideoViewDVD::GetSeekBar(int* thumb, int* maximum, int* page) const {
  // Each pointer may be null when the caller does not want that value. Without a bar the thumb and
  // maximum are 0, while the page still comes from the kept value.
  CSkinSliderCtrl* bar = m_DvdControls->seekBar.get();
  if (thumb) *thumb = bar ? bar->GetPos() : 0;
  if (maximum) *maximum = bar ? bar->GetRangeMax() : 0;
  if (page) *page = m_DvdControls->seekPage;
}

// --- state and buttons --------------------------------------------------------------------------

void CVideoViewDVD::RefreshState() {
  // Reads the engine once and derives from it the pane state, the position text and the title and
  // chapter last seen. Without an engine all of them keep their old values.
  if (!m_pEngine) return;
  const bool decode = m_pEngine->DVD_GetDecodeEngineType() != 0;
  // The door is asked only when there is a decode engine. An open door counts as engine state 0,
  // which gives no disc whatever the engine would have said.
  const bool doorOpen = decode && m_pEngine->DVD_IsDriveDoorOpen();
  const int engineState = doorOpen ? 0 : m_pEngine->DVD_GetCurrentState();
  bool disc = true;
  // The drives are searched only in engine state 1, where stopped and no disc have to be told
  // apart; in the other states the disc is taken as present.
  if (engineState == 1) {
    std::string root = "D:\\";
    disc = settings::FindOpticalDrive(root) >= 0;
    // Forgetting title and chapter lets the comparisons below see the next disc as new, even when
    // it starts with the same numbers.
    if (!disc) m_LastTitle = m_LastChapter = kNoTitle;
  }
  // An engine code the rule does not know, such as 7 or -1, leaves the current state unchanged,
  // which is why m_PlayState is also passed in.
  m_PlayState = dvd::PaneStateFor(decode, doorOpen, engineState, disc, m_PlayState);

  m_Length = m_Position = 0;
  std::string text;
  if (m_PlayState >= dvd::kPlaying && m_PlayState <= dvd::kRewind) {
    if (m_pEngine->DVD_GetLength(&m_Length) != 0) m_Length = 0;
    if (m_pEngine->DVD_GetPosition(&m_Position) != 0) m_Position = 0;
    text = dvd::PositionText(m_Position, m_Length);
    // The text is empty for a length under one second; a position without a length is then dropped
    // as well.
    if (text.empty()) m_Position = 0;
  }
  m_FrontPanel.position = m_Position;
  // Compared as text, so the area is repainted once a second at most during normal play and not on
  // every refresh. Position 3725 of 7322 reads 01:02:05/02:02:02.
  if (text != m_PositionText) {
    m_PositionText = text;
    const RECT r = PositionTextRect();
    if (m_hWnd) InvalidateRect(&r, FALSE);
  }
  const int title = m_pEngine->DVD_GetTitle(), chapter = m_pEngine->DVD_GetChapter();
  if (title != m_LastTitle) {
    m_LastTitle = title;
    // Makes the chapter comparison below succeed even if the number is the same, as when chapter 1
    // of one title follows chapter 1 of another. The selection then lands in the list that was
    // just refreshed.
    m_LastChapter = -1;
    Services().RefreshChapterList();
  }
  if (chapter != m_LastChapter) {
    m_LastChapter = chapter;
    Services().SelectCurrentChapter();
  }
}

void CVideoViewDVD::UpdateButtons(int fromTimer) {
  // A call made from inside this one returns at once, so the methods called below may lead back
  // here without endless recursion.
  if (m_InUpdate) return;
  m_InUpdate = true;
  CVideoViewBase::UpdateButtons(fromTimer);
  const int before = m_PlayState;
  // Must come before the mini player, the front panel and the controls, which all show the state
  // it sets.
  RefreshState();
  if (MiniPlayerOpen()) m_pContainer->UpdateMiniPlayerButtons();
  UpdateFrontPanel();
  // The video window is repainted only on a change of state, and at once through UpdateWindow,
  // without waiting for the next paint message.
  if (m_PlayState != before && m_pVideo && m_pVideo->m_hWnd) {
    m_pVideo->Invalidate(FALSE);
    m_pVideo->UpdateWindow();
  }
  ApplyControlStates(before);
  m_InUpdate = false;
}

// Sets every control from m_PlayState alone, so it has to run after each change of that state;
// OnModeChange calls it directly after forcing kNoDisc.
void CVideoViewDVD::ApplyControlStates(int) {
  DvdControls& c = *m_DvdControls;
  c.Show(kEjectCommand, true);
  const int s = m_PlayState;
  if (s == dvd::kNoDisc) {
    // Eject is left out so that the drive can still be opened. The two seek buttons also get false
    // as third argument, like the seek bar below, as they do whenever seeking is not possible.
    for (const video::SkinButtonSpec& b : kDvdButtons)
      if (b.id != kEjectCommand) c.Show(b.id, false, b.id != kSeekBackCommand && b.id != kSeekForwardCommand);
    c.Show(kSeekBar, false, false);
    if (!m_PositionText.empty()) {
      m_PositionText.clear();
      const RECT r = PositionTextRect();
      InvalidateRect(&r, FALSE);
    }
  } else {
    // These five get false in the states with a disc as well; nothing further down switches them
    // on.
    for (UINT id : {kAudioOutputCommand, kRecordCommand, kSpeed1Command, kSpeed2Command, kSpeed3Command})
      c.Show(id, false);
    for (UINT id : {kPrevChapterCommand, kNextChapterCommand, kTitleMenuCommand, kRootMenuCommand,
                    kFastForwardCommand, kRewindCommand})
      c.Show(id, s != dvd::kStopped);
    // Stop needs one of the states from kPlaying to kRewind, while the group above needs only a
    // state other than stopped.
    c.Show(kStopCommand, s >= dvd::kPlaying && s <= dvd::kRewind);
    c.Show(kPlayCommand, true);
    ULONG uops = 0;
    // Seeking needs a successful read of the operation flags, bit 0 clear in them, and at least
    // one chapter. Flags of 6 pass because 6 & 1 is 0; flags of 7 hide the bar and its two
    // buttons.
    const bool seekable = m_pEngine && m_pEngine->DVD_GetCurrentUOPS(&uops) == 0 && !(uops & 1) &&
                          m_pEngine->DVD_GetNumChapters(-1) != 0;
    const bool show = s >= dvd::kPlaying && s <= dvd::kRewind && seekable;
    for (UINT id : {kSeekBar, kSeekBackCommand, kSeekForwardCommand}) c.Show(id, true, show);
  }
  c.SetMode(kRecordCommand, 0);
  // Each mode is set in every state, also back to 0, so at most one of play, fast forward and
  // rewind shows its second face.
  c.SetMode(kPlayCommand, s == dvd::kPlaying ? 1 : 0);
  c.SetMode(kFastForwardCommand, s == dvd::kForward ? 1 : 0);
  c.SetMode(kRewindCommand, s == dvd::kRewind ? 1 : 0);
}

void CVideoViewDVD::UpdateFrontPanel() {
  CVideoViewBase::UpdateFrontPanel();
  // Set after the base has filled its part and before SendFrontPanel, so the panel gets one
  // complete record.
  m_FrontPanel.kind = m_AudioCd ? 6 : 5;
  if (m_PlayState >= dvd::kPlaying && m_PlayState <= dvd::kRewind && m_pEngine) {
    m_FrontPanel.fourth = m_pEngine->DVD_GetChapter();
    int position = 0;
    // Read again from the engine, replacing what RefreshState stored; a failed read shows 0.
    m_FrontPanel.position = m_pEngine->DVD_GetPosition(&position) == 0 ? double(position) : 0.0;
  } else {
    m_FrontPanel.fourth = 0;
    m_FrontPanel.position = 0;
  }
  SendFrontPanel();
}

// The indicator shows the output in use: its first (mono) set for the mono mix, else its
// second (stereo) set. A value of 0 asks the engine.
void CVideoViewDVD::UpdateAudioOutputButton(int value) {
  const int output = value ? value : GetAudioOutput();
  const bool mono = output == CAvDeck::DVD_AudioOutput_StereoMono;
  m_DvdControls->SetMode(kAudioOutputCommand, mono ? 0 : 1);
}

void CVideoViewDVD::OnVolumeKey() {
  // Runs on every state tick to pick up volume and mute changes made outside the pane. The flag
  // stops SetVolume from leading back into this method.
  if (m_InVolume || !m_pEngine || !m_pEngine->Audio_IsExecute()) return;
  m_InVolume = true;
  // Starts from the known volume, so if the engine leaves the variable untouched it counts as no
  // change.
  int volume = m_Volume;
  m_pEngine->Audio_GetVolume(1, &volume);
  if (volume != m_Volume) {
    m_Volume = volume;
    InvalidateRect(&m_VolumeRect, FALSE);
    SetVolume(volume);
  }
  const int mute = m_pEngine->Audio_IsMuted(1) ? 1 : 0;
  if (mute != m_Mute) {
    m_Mute = mute;
    SetButtonSecondSet(kMuteCommand, m_Mute != 0);
    SetVolume(m_Volume);
  }
  m_InVolume = false;
}

// --- transport -------------------------------------------------------------------------------------

void CVideoViewDVD::Play() {
  // Play acts as a toggle unless the mini player is open. Play hands over only in kPlaying and
  // Pause only in kPaused, and m_PlayState does not change in between, so the two cannot call each
  // other in a circle.
  if (!MiniPlayerOpen() && m_PlayState == dvd::kPlaying) {
    Pause();
    return;
  }
  if (!m_pEngine) return;
  // Engine state 2 is playing already, so no second start is sent.
  if (m_pEngine->DVD_GetCurrentState() != 2) m_pEngine->DVD_Play();
  UpdateButtons(0);
}

void CVideoViewDVD::Pause() {
  if (!MiniPlayerOpen() && m_PlayState == dvd::kPaused) {
    Play();
    return;
  }
  if (!m_pEngine) return;
  const int s = m_pEngine->DVD_GetCurrentState();
  // Only playing (2), fast forward (5) and rewind (6) can be paused; in other states just the
  // buttons are refreshed.
  if (s == 2 || s == 5 || s == 6) m_pEngine->DVD_Pause();
  UpdateButtons(0);
}

void CVideoViewDVD::Stop(int) {
  if (!m_pEngine) return;
  // Tells RepeatCd that the user stopped the disc. Otherwise going from playing to stopped would
  // look like the end of the CD, and a repeat mode would start it again.
  m_UserMoved = true;
  const bool shown = m_pVideo && m_pVideo->m_hWnd && ::IsWindowVisible(m_pVideo->m_hWnd);
  // The video window is hidden and the main frame locked while the engine stops, so no half-drawn
  // picture shows. It comes back only if it was visible before, and without taking the focus.
  if (shown) ::ShowWindow(m_pVideo->m_hWnd, SW_HIDE);
  if (m_pContainer) ::LockWindowUpdate(m_pContainer->MainFrameWnd());
  m_pEngine->DVD_Stop();
  ::LockWindowUpdate(nullptr);
  UpdateButtons(0);
  if (shown) ::ShowWindow(m_pVideo->m_hWnd, SW_SHOWNA);
}

void CVideoViewDVD::SkipUp() {
  if (!m_pEngine) return;
  m_UserMoved = true;
  m_pEngine->DVD_PrevChapter();
  UpdateButtons(0);
}

void CVideoViewDVD::SkipDown() {
  if (!m_pEngine) return;
  // Without this mark, track repeat would read a skip from track 3 to 4 as track 3 running out and
  // jump back to 3.
  m_UserMoved = true;
  m_pEngine->DVD_NextChapter();
  UpdateButtons(0);
}

void CVideoViewDVD::FastForward() {
  if (!m_pEngine) return;
  m_pEngine->DVD_FastForward();
  UpdateButtons(0);
}

void CVideoViewDVD::FastRewind() {
  if (!m_pEngine) return;
  m_pEngine->DVD_FastRewind();
  UpdateButtons(0);
}

void CVideoViewDVD::SetChapter(int n) {
  // The number goes to the engine unchecked, and the buttons are not refreshed here; the next
  // state tick picks up the new chapter.
  m_UserMoved = true;
  if (m_pEngine) m_pEngine->DVD_SetChapter(n);
}

int CVideoViewDVD::GetChapter() { return m_pEngine ? m_pEngine->DVD_GetChapter() : 0; }

int CVideoViewDVD::GetChapterCount() { return m_pEngine ? m_pEngine->DVD_GetNumChapters(-1) : 0; }

int CVideoViewDVD::SelectNumber(int n) {
  if (!m_pEngine) return 0;
  m_UserMoved = true;
  // The unsigned comparison also rejects negative numbers, as -1 becomes the largest unsigned
  // value. With 12 chapters, 0 to 12 are passed on and 13 is ignored.
  if (unsigned(n) <= unsigned(m_pEngine->DVD_GetNumChapters(-1))) m_pEngine->DVD_SetChapter(n);
  UpdateButtons(0);
  return 0;
}

// The drive the engine plays from when it holds a disc, so that a disc in another drive is not
// the one that comes out.
char CVideoViewDVD::EjectDrive() const {
  if (const char active = m_pEngine ? m_pEngine->DVD_GetActiveDrive() : 0) {
    auto d = plat::fs::GetDrive(active);
    if (d && d->kind == plat::fs::DriveKind::Optical && d->mediaPresent) return active;
  }
  // The search takes the root as its start and leaves the drive it found in it, so root[0] is read
  // only after a result of 0 or more.
  std::string root = "D:\\";
  if (settings::FindOpticalDrive(root) >= 0) return root[0];
  // Last resort when no disc is found: the drive number from the settings counts from D, so 1
  // gives E.
  return char('D' + settings::CSettingDlg().m_DVDDriveNo);
}

void CVideoViewDVD::Eject() {
  if (!m_pEngine) return;
  const bool shown = m_pVideo && m_pVideo->m_hWnd && ::IsWindowVisible(m_pVideo->m_hWnd);
  if (shown) ::ShowWindow(m_pVideo->m_hWnd, SW_HIDE);
  if (m_pContainer) ::LockWindowUpdate(m_pContainer->MainFrameWnd());
  m_pEngine->DVD_Eject(EjectDrive());
  ::LockWindowUpdate(nullptr);
  if (shown) ::ShowWindow(m_pVideo->m_hWnd, SW_SHOWNA);
  UpdateButtons(0);
}

// --- seeking --------------------------------------------------------------------------------------

void CVideoViewDVD::SeekForward() {
  if (!m_pEngine) return;
  int length = 0, position = 0;
  if (m_pEngine->DVD_GetLength(&length) != 0) length = 0;
  if (m_pEngine->DVD_GetPosition(&position) != 0) position = 0;
  // The target stops 5 seconds before the end: 590 of 600 with a step of 15 gives 595, not 605. If
  // the length cannot be read, the target is 0.
  m_pEngine->DVD_TimeShift(dvd::SeekForwardTarget(position, length, settings::CSettingDlg().m_VCRSeekBarSec), -1);
}

void CVideoViewDVD::SeekBack() {
  if (!m_pEngine) return;
  int length = 0, position = 0;
  if (m_pEngine->DVD_GetLength(&length) != 0) length = 0;
  if (m_pEngine->DVD_GetPosition(&position) != 0) position = 0;
  // The target does not go below the start: 10 seconds less a step of 15 gives 0.
  m_pEngine->DVD_TimeShift(dvd::SeekBackTarget(position, length, settings::CSettingDlg().m_VCRSeekBarSec), -1);
}

void CVideoViewDVD::SeekWith(int code) {
  // Codes 2 and 3 are the scroll bar's page left and page right, which move by the step from the
  // settings. Other codes seek to where the thumb stands.
  if (code == 2) return SeekBack();
  if (code == 3) return SeekForward();
  if (!m_pEngine) return;
  int length = 0;
  if (m_pEngine->DVD_GetLength(&length) != 0) length = 0;
  CSkinSliderCtrl* bar = m_DvdControls->seekBar.get();
  // Needs an existing seek bar; OnHScroll has checked that before it gets here. The thumb is
  // scaled to the title less its last 5 seconds: 100 of 200 in a 605 second title gives 300.
  m_pEngine->DVD_TimeShift(dvd::SeekThumbTarget(bar->GetPos(), bar->GetRangeMax(), length), -1);
}

void CVideoViewDVD::OnSeekBarScroll(int code) {
  // A drag arrives as 5, 5, 8: the first stops the timer and seeks, the next seeks and repaints,
  // and the end code 8 restarts the timer. A page click arrives as 2, 8 and seeks on the 2.
  const dvd::ScrollStep step = dvd::SeekBarScroll(m_LastScroll, code);
  // The position tick would otherwise pull the thumb back to the playing position while the user
  // holds it.
  if (step.stopTimer) StopTimer(kPositionTimer);
  // After a 4, the next code closes the move and seeks once more to the thumb. It is passed as 4
  // because a closing code of 2 would otherwise step back by a page.
  if (step.seek) SeekWith(step.lastCode == dvd::kScrollIdle && m_LastScroll == 4 ? 4 : code);
  if (step.repaint) m_DvdControls->seekBar->Invalidate(FALSE);
  if (step.restartTimer && m_pEngine) StartTimer(kPositionTimer);
  // Stored last, since the seek above still needs the previous code.
  m_LastScroll = step.lastCode;
}

void CVideoViewDVD::OnHScroll(UINT code, UINT, CWnd* bar) {
  // Compared by window handle, so messages from other scroll bars are ignored.
  if (bar && m_DvdControls->seekBar && bar->m_hWnd == m_DvdControls->seekBar->m_hWnd) OnSeekBarScroll(int(code));
}

// --- disc menus and buttons ---------------------------------------------------------------------------

void CVideoViewDVD::OnTitleMenu() {
  // The four menu calls refresh the buttons only when the engine reports 0, that is, when it took
  // the command.
  if (m_pEngine && m_pEngine->DVD_TitleMenu() == 0) UpdateButtons(0);
}
void CVideoViewDVD::OnRootMenu() {
  if (m_pEngine && m_pEngine->DVD_Menu() == 0) UpdateButtons(0);
}
void CVideoViewDVD::OnChapterMenu() {
  if (m_pEngine && m_pEngine->DVD_ChapterMenu() == 0) UpdateButtons(0);
}
void CVideoViewDVD::OnAngleMenu() {
  if (m_pEngine && m_pEngine->DVD_AngleMenu() == 0) UpdateButtons(0);
}
void CVideoViewDVD::OnCaptionsOff() {
  if (!m_pEngine) return;
  const int service = m_pEngine->DVD_GetClosedCaptionService();
  // Only caption services 2 and 3 are switched, here and in OnCaptionsOn. Switching off also asks
  // first whether captions are on.
  if ((service == 2 || service == 3) && m_pEngine->DVD_IsClosedCaptionsEnabled()) m_pEngine->DVD_EnableClosedCaptions(false);
}
void CVideoViewDVD::OnCaptionsOn() {
  if (!m_pEngine) return;
  const int service = m_pEngine->DVD_GetClosedCaptionService();
  if (service == 2 || service == 3) m_pEngine->DVD_EnableClosedCaptions(true);
}

int CVideoViewDVD::SelectButton(int direction) {
  // The result tells the caller whether the key was used: 0 in a state without menu input, 1 once
  // it was passed on, whatever the engine made of it.
  if (!m_pEngine || !video::DvdTakesMenuInput(m_pEngine->DVD_GetCurrentState())) return 0;
  m_pEngine->DVD_SelectButton(direction);
  return 1;
}

int CVideoViewDVD::MenuActivate() {
  if (!m_pEngine || !video::DvdTakesMenuInput(m_pEngine->DVD_GetCurrentState())) return 0;
  m_pEngine->DVD_ActivateSelectedButton();
  // Activating a button can change what plays, so the buttons are refreshed here, while moving the
  // selection leaves them alone.
  UpdateButtons(0);
  return 1;
}

void CVideoViewDVD::RunMenuCommand(UINT id) {
  m_UserMoved = true;
  // Each menu object lives for one command only and gets the engine, CD player or container it
  // works on when it is made.
  auto run = [&](dvd::CDvdPopupMenu&& menu) { return menu.OnCommand(id); };
  int answer = 1;
  bool update = false;
  if (id >= dvd::kAudioFirst && id <= dvd::kAudioLast) answer = run(dvd::CDvdAudioStreamMenu(m_pEngine));
  else if (id >= dvd::kSubtitleFirst && id <= dvd::kSubtitleOff) answer = run(dvd::CDvdSubtitleMenu(m_pEngine));
  else if (id >= dvd::kKaraokeFirst && id <= dvd::kKaraokeLast) answer = run(dvd::CDvdKaraokeMenu(m_pEngine));
  else if (id >= dvd::kScreenSizeFirst && id <= dvd::kScreenSizeLast)
    answer = run(dvd::CDvdScreenSizeMenu(m_pContainer));
  else if (id >= dvd::kTrackFirst && id <= dvd::kTrackLast) answer = run(dvd::CCdTrackMenu(&m_CdPlayer)), update = true;
  else if (id >= dvd::kAngleFirst && id <= dvd::kAngleLast) answer = run(dvd::CDvdAngleMenu(m_pEngine)), update = true;
  else if (id >= dvd::kChapterFirst && id <= dvd::kChapterLast)
    answer = run(dvd::CDvdChapterMenu(m_pEngine)), update = true;
  else if (id >= dvd::kTitleFirst && id <= dvd::kTitleLast) answer = run(dvd::CDvdTitleMenu(m_pEngine)), update = true;
  // Only track, angle, chapter and title commands refresh the buttons, and only if the menu
  // answers with something other than 0.
  if (update && answer) UpdateButtons(0);
}

void CVideoViewDVD::FillSurfaceMenu(video::SurfaceMenuState* s) {
  auto fill = [](dvd::CDvdPopupMenu&& menu, video::DvdSubmenu& out) {
    // Build has to run before Items and Count are read. A negative result marks the submenu as
    // unusable, but its items are still copied.
    const int result = menu.Build();
    out.items = menu.Items();
    out.count = menu.Count();
    out.usable = result >= 0;
  };
  // The DVD screen playing an audio CD offers the CD's menu: no disc menus, streams or
  // subtitles, which a CD has not.
  s->audioCd = s->screenMode == 2 && PlaysAudioCd();
  if (s->screenMode == 3 || s->audioCd) {
    // The CD may not have been opened yet when the menu is asked for, so it is opened here on
    // demand. If no audio CD is found, the menu is still filled and cdPresent reports what the
    // player says.
    if (!m_CdPlayer.IsOpen()) {
      std::string root = "D:\\";
      if (settings::FindAudioCdDrive(root) >= 0) m_CdPlayer.Open(root[0]);
    }
    s->cdPresent = m_CdPlayer.IsReady();
    s->cdMode = m_CdPlayer.GetMode();
    s->cdRepeat = m_CdPlayer.RepeatMode();
    fill(dvd::CCdTrackMenu(&m_CdPlayer), s->tracks);
    return;
  }
  fill(dvd::CDvdAudioStreamMenu(m_pEngine), s->audio);
  fill(dvd::CDvdSubtitleMenu(m_pEngine), s->subtitle);
  fill(dvd::CDvdKaraokeMenu(m_pEngine), s->karaoke);
  fill(dvd::CDvdTitleMenu(m_pEngine), s->title);
  fill(dvd::CDvdAngleMenu(m_pEngine), s->angle);
  fill(dvd::CDvdScreenSizeMenu(m_pContainer), s->screenSize);
  // Reached only when audioCd is false, so this covers an audio CD playing in a screen mode other
  // than 2 and 3, where the usual menu stays but its chapters are tracks.
  s->chapterIsTracks = PlaysAudioCd();
  fill(dvd::CDvdChapterMenu(m_pEngine), s->chapter);
}

bool CVideoViewDVD::PlaysAudioCd() {
  std::string root = "D:\\";
  // Finding an audio CD is not enough: with one in E while the engine plays from D, the drives
  // differ and the answer is false.
  return m_pEngine && settings::FindAudioCdDrive(root) >= 0 && m_pEngine->DVD_GetActiveDrive() == root[0];
}

// The mode is the command's distance from kRepeatNone, so the ids must keep the order of the
// modes: 0 for none, and 1 and 2 for the track and disc repeats that RepeatCd tests.
void CVideoViewDVD::OnRepeatCommand(UINT id) { m_CdPlayer.SetRepeatMode(int(id - video::kRepeatNone)); }

void CVideoViewDVD::RepeatCd(int stateBefore) {
  // Runs once per state tick, with the state from before the refresh. Without a ready CD the
  // remembered track is dropped, so a new disc does not start with the old one's number.
  if (!m_pEngine || !m_CdPlayer.IsReady()) {
    m_CdTrack = 0;
    return;
  }
  const int mode = m_CdPlayer.RepeatMode();
  const int track = m_pEngine->DVD_GetChapter();
  // The pane must have been playing at the last look, and no user action may have come since;
  // otherwise a stop or a new track is not the music's own doing.
  const bool endedByItself = !m_UserMoved && stateBefore == dvd::kPlaying;
  int again = 0;
  // With track 3 remembered, finding track 4 playing means 3 ran out, and so does finding the disc
  // stopped, which covers the last track.
  if (endedByItself && mode == 1 && m_CdTrack > 0 &&
      ((m_PlayState == dvd::kPlaying && track == m_CdTrack + 1) || m_PlayState == dvd::kStopped))
    again = m_CdTrack;  // the track ran out: once more
  else if (endedByItself && mode == 2 && m_PlayState == dvd::kStopped)
    again = 1;  // the disc ran out: from its first track
  if (again) {
    m_pEngine->DVD_SetChapter(again);
    UpdateButtons(0);
  }
  // Remembers the track just restarted and not the one read above: after going back from 4 to 3,
  // storing 4 would lose the repeat of 3.
  m_CdTrack = m_PlayState == dvd::kPlaying ? (again ? again : track) : 0;
  // The mark covers a single check; the next tick may again take a track change as natural.
  m_UserMoved = false;
}

LRESULT CVideoViewDVD::OnPauseMessage(WPARAM, LPARAM) {
  // Goes through the button's method and so toggles as well: while paused with no mini player
  // open, this message resumes play.
  if (m_pEngine) Pause();
  return 1;
}

LRESULT CVideoViewDVD::OnPlayMessage(WPARAM, LPARAM) {
  if (m_pEngine) Play();
  return 1;
}

// --- the container's DVD operations ---------------------------------------------------------------------

int CVideoViewDVD::SetAudioOutput(int value) { return m_pEngine ? m_pEngine->DVD_SetAudioOutput(value) : -1; }

int CVideoViewDVD::GetAudioOutput() {
  // The answer when there is no engine, or when the engine's call does not write a value.
  int value = 1;
  if (m_pEngine) m_pEngine->DVD_GetAudioOutput(&value);
  return value;
}

int CVideoViewDVD::SetParentalLevel(int ratingIndex) {
  // The rating index 0 to 5 becomes engine level 1, 3, 4, 6, 7 or 8, and an index outside that
  // range becomes 1. The engine's 0 for success is turned into 1 for the caller.
  return m_pEngine && m_pEngine->DVD_SetParentalLevel(dvd::LevelForRating(ratingIndex)) == 0 ? 1 : 0;
}

int CVideoViewDVD::GetParentalSettings(int* level, char* password256, WORD* country) {
  return m_pEngine && m_pEngine->DVD_GetParentalSettings(level, password256, country) == 0 ? 1 : 0;
}

int CVideoViewDVD::SetParentalPassword(const char* text) {
  // Unlike the two parental methods above, this hands back the engine's own code, with -1 for no
  // engine.
  return m_pEngine ? m_pEngine->DVD_SetParentalPassword(text) : -1;
}

int CVideoViewDVD::GetDecodeEngineType() { return m_pEngine ? m_pEngine->DVD_GetDecodeEngineType() : 0; }

char CVideoViewDVD::GetActiveDrive() { return m_pEngine ? m_pEngine->DVD_GetActiveDrive() : 0; }

// The stored rating follows what the engine reports; a failed read leaves the user's setting.
int CVideoViewDVD::ApplySettings() {
  settings::CSettingDlg record;
  SetAudioOutput(record.m_DVDAudio);
  UpdateAudioOutputButton(0);  // the output the engine plays, which may differ from the setting
  SetParentalLevel(record.m_DVDRating);
  const int rating = Services().GetDvdRatingCode();
  // The rating is read back after it was set, and the settings are written only when the engine
  // ended up with another one.
  if (rating >= 0 && rating != record.m_DVDRating) {
    record.m_DVDRating = rating;
    record.StoreSettings();
  }
  return 1;
}

int CVideoViewDVD::OnDeviceChange(WPARAM a, LPARAM b) {
  return m_pEngine ? static_cast<int>(m_pEngine->DVD_DeviceChange(a, b)) : 0;
}

int CVideoViewDVD::NeedsRecordingSdk() {
  if (Services().IsRecordingSdkInitialized() != 0) return 0;
  // Answers 1 only while nothing plays, and 0 as soon as the SDK is initialized.
  return m_PlayState == dvd::kNoDisc || m_PlayState == dvd::kStopped ? 1 : 0;
}

void CVideoViewDVD::OnSessionChange(int code) {
  // Stop also sets m_UserMoved, so a repeating CD does not start again by itself afterwards.
  if (code == 7) Stop(0);
}

// --- mode changes ------------------------------------------------------------------------------------------

void CVideoViewDVD::OnModeChange(int phase) {
  switch (phase) {
    case 0: SetFocus(); break;
    case 1: {
      StopTimer(kPositionTimer);
      PlaceVideoInPane();
      // The state timer must be off before kNoDisc is set below; a tick in between would read the
      // engine and bring the old state back.
      StopTimer(kStateTimer);
      MTLCDD_ShowIdle();
      SetCursor(LoadCursor(nullptr, IDC_WAIT));
      m_PlayState = dvd::kNoDisc;
      ApplyControlStates(m_PlayState);
      m_PositionText.clear();
      if (m_pVideo && m_pVideo->m_hWnd) ::ShowWindow(m_pVideo->m_hWnd, SW_HIDE);
      // The CD player works through the engine, so it is closed before the engine stops and ends.
      m_CdPlayer.Close();
      if (m_pEngine) {
        m_pEngine->DVD_Stop();
        // Finalize is left out while a recording to DVD is running.
        if (!Services().IsAnyRecordingToDvd()) Services().Finalize(TRUE);
        m_pEngine->DVD_End();
      }
      break;
    }
    case 2: {
      Services().SaveWaveVolume();
      std::string root = "D:\\";
      const bool audioCd = settings::FindAudioCdDrive(root) >= 0;
      // With an audio CD, the hold spans the start of the engine and the opening of the disc. It
      // is released below in either case, so no path leaves it on.
      if (audioCd) Services().SetDeviceChangeHold(1);
      if (m_pVideo && m_pVideo->m_hWnd) ::ShowWindow(m_pVideo->m_hWnd, SW_HIDE);
      if (m_pEngine) m_pEngine->DVD_Begin(audioCd ? 1 : 0);
      if (audioCd) {
        m_CdPlayer.Open(root[0]);
        Services().RefreshChapterList();
        Services().SelectCurrentChapter();
      }
      Services().SetDeviceChangeHold(0);
      // Needs the engine begun, as it sends the audio output and the rating to it. The state timer
      // starts after that, so the first tick sees the settings in place.
      ApplySettings();
      StartTimer(kStateTimer);
      break;
    }
    case 3:
      StartTimer(kPositionTimer);
      if (m_pEngine) {
        // Taken as already seen, so the UpdateButtons call below does not refresh the chapter list
        // and selection again unless they change in the meantime.
        m_LastTitle = m_pEngine->DVD_GetTitle();
        m_LastChapter = m_pEngine->DVD_GetChapter();
      }
      Services().ShowListPageForMode();
      // The window was hidden in phases 1 and 2. It is shown only now, and not at all if the
      // container keeps the video hidden.
      if (m_pVideo && m_pVideo->m_hWnd && !(m_pContainer && m_pContainer->IsVideoHidden()))
        ::ShowWindow(m_pVideo->m_hWnd, SW_SHOWNA);
      UpdateButtons(0);
      break;
    case 4:
      Services().FillListPageOnce();
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      break;
    default: break;
  }
}

// --- screen fit and the picture ------------------------------------------------------------------------------

int CVideoViewDVD::GetScreenFit(int* allowed, int* mode) {
  if (allowed) *allowed = Services().ResolutionSwitchAllowed();
  if (mode) *mode = m_ScreenFit;
  return 0;
}

int CVideoViewDVD::SetScreenFit(int mode) {
  // An unknown mode and the mode already in use both return 0 without doing anything; 1 is kept
  // for a display switch that failed.
  if (mode == m_ScreenFit || mode < 0 || mode > 3) return 0;
  // Mode 1 changed the display's resolution, so leaving it first restores the saved one. If that
  // fails, m_ScreenFit stays 1 and a later call tries again.
  if (m_ScreenFit == 1 &&
      !video::SwitchDisplayTo(int(m_SavedMode.width), int(m_SavedMode.height), int(m_SavedMode.bitsPerPixel),
                              int(m_SavedMode.frequency)))
    return 1;
  const bool surface = m_pVideo && m_pVideo->m_hWnd;
  switch (mode) {
    case 1: {
      DEVMODE current{};
      // The present mode has to be saved before the switch below; if it cannot be read, the
      // previously saved one stays.
      if (EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &current)) {
        m_SavedMode = {current.dmPelsWidth, current.dmPelsHeight, current.dmBitsPerPel, current.dmDisplayFrequency};
      }
      if (!SetDisplayMode1024x768()) return 1;
      PlaceVideoFullScreen();
      break;
    }
    case 0: PlaceVideoFullScreen(); break;
    default:
      if (surface) {
        // The rectangle may reach past the screen: mode 3 on 1024x768 gives -170 to 1194 across,
        // mode 2 on 1280x720 gives -120 to 840 down.
        const RECT r = dvd::ScreenFitRect(mode, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        HWND video = m_pVideo->m_hWnd;
        // As a child the window would be clipped to the pane, so it becomes a popup on the desktop
        // that can cover the screen and more.
        m_pVideo->ModifyStyle(WS_CHILD, WS_POPUP);
        ::SetParent(video, ::GetDesktopWindow());
        ::SetActiveWindow(video);
        ::SetWindowPos(video, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
        // The engine gets the window's full size, including the parts off screen, so the picture
        // fills it.
        SetVideoSize(r.right - r.left, r.bottom - r.top);
      }
      break;
  }
  if (surface) m_pVideo->ShowRestoreButton(FALSE);
  // Reached only when every switch worked, so the kept mode matches what is on the screen.
  m_ScreenFit = mode;
  return 0;
}

void CVideoViewDVD::GetVideoRect(RECT* rect, int mode) {
  // The rectangle goes in as the client area and comes back as the picture, for mode 1 only. A
  // 600x420 area with the column limit at 480 gives 448x252, which is 28 units of 16 by 9.
  if (rect && mode == 1)
    *rect = dvd::DvdPictureRect(*rect, m_pContainer && m_pContainer->IsBigVideo(), ColumnLimit(rect->right));
}

void CVideoViewDVD::SetVideoSize(int cx, int cy) {
  if (m_pEngine) m_pEngine->DVD_SetWndSize(cx, cy);
}

// --- layout and drawing ---------------------------------------------------------------------------------------

RECT CVideoViewDVD::PositionTextRect() const {
  // Used both to invalidate and to draw the text, so the two always agree. Large video only moves
  // the 120x15 box right by 18.
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  return big ? RECT{40, 14, 160, 29} : RECT{22, 14, 142, 29};
}

// The places are the row's and column's own; a face wider than its slot pushes the buttons
// after it along, and the right column stays inside the pane.
void CVideoViewDVD::LayoutControls(int cx, int cy) {
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  const int x0 = video::TransportRowLeft(cx, big), y = cy - 46;
  const video::SkinButtonRow& row = *m_DvdControls;
  // Offsets from the row's left end. The speed buttons at 103 to 127 lie on the speed background,
  // which DrawPane puts at x0 + 100 and the same height; moving one means moving the other.
  static constexpr std::pair<UINT, int> kRow[] = {
      {kPrevChapterCommand, 0},   {kRewindCommand, 30},        {kPlayCommand, 60},  {kSpeed1Command, 103},
      {kSpeed2Command, 115},      {kSpeed3Command, 127},       {kFastForwardCommand, 150},
      {kNextChapterCommand, 180}, {kStopCommand, 210},         {kRecordCommand, 250}, {kEjectCommand, 290}};
  row.PlaceRow(kRow, x0, y);
  if (m_pContainer && m_pContainer->HasMainView()) {
    // e and f are the margins left and right of the seek bar. At 600 wide in the small layout the
    // back button is at 77, the bar runs from 90 to 458 and the forward button starts at 458. In a
    // narrow pane the bar's width stops at 0.
    const int e = big ? 147 : 77, f = big ? 213 : 129;
    row.Place(kSeekBackCommand, e, cy - 67);
    row.Place(kSeekForwardCommand, cx - f - 13, cy - 67);
    if (CWnd* bar = m_DvdControls->seekBar.get(); bar && bar->m_hWnd)
      ::SetWindowPos(bar->m_hWnd, nullptr, e + 13, cy - 69, std::max(0, cx - f - e - 26), 17,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
  row.Place(kTitleMenuCommand, ColumnX(kTitleMenuCommand, cx), cy - (big ? 227 : 215));
  row.Place(kRootMenuCommand, ColumnX(kRootMenuCommand, cx), cy - (big ? 177 : 165));
  row.Place(kAudioOutputCommand, ColumnX(kAudioOutputCommand, cx), cy - (big ? 266 : 254));
}

// A right-column button at its place, or further left when its face is wider than the place
// leaves it, so that it stays inside the pane.
int CVideoViewDVD::ColumnX(UINT id, int cx) const {
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  const int x = id == kAudioOutputCommand ? cx - (big ? 67 : 56) : cx - (big ? 69 : 58);
  // At 600 wide the title button's place is 542. A face 70 wide would need 528 to end 2 before the
  // edge, and the smaller value wins.
  return std::min(x, cx - m_DvdControls->Width(id) - 2);
}

// The video area and the picture end a little before the right-hand column's buttons.
int CVideoViewDVD::ColumnLimit(int cx) const {
  // Takes the leftmost of the three buttons, so one wide face narrows the video area and the
  // picture alike.
  int left = cx;
  for (UINT id : {kTitleMenuCommand, kRootMenuCommand, kAudioOutputCommand}) left = std::min(left, ColumnX(id, cx));
  return left - kColumnGap;
}

RECT CVideoViewDVD::VideoAreaRect() const {
  CRect client;
  GetClientRect(&client);
  return dvd::DvdVideoArea(client, m_pContainer && m_pContainer->IsBigVideo(), ColumnLimit(client.Width()));
}

void CVideoViewDVD::OnSize(UINT type, int cx, int cy) {
  CVideoViewBase::OnSize(type, cx, cy);
  LayoutControls(cx, cy);
  Invalidate(FALSE);
}

void CVideoViewDVD::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  RECT update;
  // If the clip box cannot be read, the whole pane is drawn.
  if (!::GetClipBox(*dc, &update)) update = client;
  // Through an off-screen bitmap, so the pieces drawn over each other do not flicker.
  CDC off;
  off.CreateCompatibleDC(dc);
  CBitmap canvas;
  // Made to match the window's DC and not the new memory DC, which starts with a one-bit bitmap
  // and would give a monochrome canvas.
  canvas.CreateCompatibleBitmap(*dc, client.Width(), client.Height());
  // Declared after the DC and the bitmap, so it is destroyed before both of them.
  CSelectGuard use(off, canvas.GetSafeHandle());
  DrawPane(&off, update);
  dc->BitBlt(update.left, update.top, update.right - update.left, update.bottom - update.top, &off, update.left,
             update.top, SRCCOPY);
}

// Draws from back to front: frame, speed background, video area, position text, logo. Pieces
// outside the update rectangle are skipped, as OnDraw copies only that part to the window.
void CVideoViewDVD::DrawPane(CDC* dc, const RECT& update) {
  CRect client;
  GetClientRect(&client);
  DrawFrame(dc, client);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  const int x0 = video::TransportRowLeft(client.Width(), big);
  const RECT speed{x0 + 100, client.bottom - 46, x0 + 150, client.bottom - 14};
  if (Intersects(speed, update)) Blit(dc, &mem, m_SpeedBack, speed.left, speed.top);

  const RECT area = VideoAreaRect();
  // The area can be empty in a small pane, and Intersects alone would not rule that out: an empty
  // rectangle inside the update area passes its test.
  if (area.right > area.left && area.bottom > area.top && Intersects(area, update)) {
    video::DrawVideoArea(dc, &mem, m_Corners, area);
  }
  const RECT text = PositionTextRect();
  if (!m_PositionText.empty() && Intersects(text, update)) {
    CSelectGuard font(*dc, m_TextFont.GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->TextOut(text.left, text.top, m_PositionText);
  }
  // Drawn last so that it lies over the video area, and only while the container hides the video.
  // The second argument is true when there is no decode engine.
  if (m_pContainer && m_pContainer->IsVideoHidden()) DrawLogo(dc, GetDecodeEngineType() == 0);
}

BOOL CVideoViewDVD::PreTranslateMessage(MSG* msg) {
  // The tooltips get the message before the base does, because the base may use it up.
  if (m_DvdControls->tips && m_DvdControls->tips->m_hWnd) m_DvdControls->tips->RelayEvent(msg);
  return CVideoViewBase::PreTranslateMessage(msg);
}
