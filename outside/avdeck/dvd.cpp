// DVD playback of a disc folder: "VIDEO_TS/VTS_<title>_<chapter>.VOB", numbers from 1, each
// chapter one program stream, played one after the other. The pane polls; no notices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "outside/avdeck/deck_impl.h"
#include "platform/fs/drives.h"

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
using Impl = CAvDeck::Impl;

constexpr int kDvdNone = 0, kDvdStopped = 1, kDvdPlaying = 2, kDvdPaused = 3, kDvdForward = 5, kDvdRewind = 6;

bool LoadDisc(Impl& d) {
  d.titles.clear();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto info = plat::fs::GetDrive(letter);
    if (!info || info->kind != plat::fs::DriveKind::Optical || !info->mediaPresent) continue;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(info->hostFolder + "/VIDEO_TS", ec)) {
      int t = 0, c = 0;
      char ext[8] = {};
      if (std::sscanf(e.path().filename().c_str(), "VTS_%d_%d.%3s", &t, &c, ext) != 3 || strcasecmp(ext, "VOB") ||
          t < 1 || t > 99 || c < 1 || c > 99)
        continue;
      if (int(d.titles.size()) < t) d.titles.resize(std::size_t(t));
      auto& title = d.titles[std::size_t(t - 1)];
      if (int(title.chapters.size()) < c) title.chapters.resize(std::size_t(c));
      title.chapters[std::size_t(c - 1)] = e.path().string();
    }
    if (d.titles.empty()) continue;
    for (auto& title : d.titles) {
      title.chapters.erase(std::remove(title.chapters.begin(), title.chapters.end(), ""), title.chapters.end());
      for (const auto& c : title.chapters) {
        media::MediaReader r;
        title.lengths.push_back(r.Open(c) ? r.duration() : 0);
      }
    }
    d.titles.erase(std::remove_if(d.titles.begin(), d.titles.end(), [](auto& t) { return t.chapters.empty(); }),
                   d.titles.end());
    if (!d.titles.empty()) {
      d.dvdDrive = letter;
      return true;
    }
  }
  return false;
}

bool PlayChapter(Impl& d, int title, int chapter, double offset) {
  if (title < 0 || title >= int(d.titles.size()) || chapter < 0 ||
      chapter >= int(d.titles[std::size_t(title)].chapters.size()))
    return false;
  auto g = std::make_unique<media::FilterGraph>();
  if (!g->RenderFile(d.titles[std::size_t(title)].chapters[std::size_t(chapter)])) return false;
  g->SetVideoWindow(d.window.get());
  g->SetPosition(offset);
  g->Run();
  d.graph = std::move(g);
  d.dvdTitle = title;
  d.dvdChapter = chapter;
  d.dvdState = kDvdPlaying;
  return true;
}

double ChapterStart(const Impl& d) {
  double s = 0;
  for (int c = 0; c < d.dvdChapter; ++c) s += d.titles[std::size_t(d.dvdTitle)].lengths[std::size_t(c)];
  return s;
}
}  // namespace

void Impl::PumpDvd() {
  if (kind != kAvDeckKindDvd || !graph) return;
  long code = 0;
  while (graph && graph->GetEvent(&code)) {
    if (code != media::kEventComplete) continue;
    // A chapter ended: the next one, or the end of the title.
    if (!PlayChapter(*this, dvdTitle, dvdChapter + 1, 0)) {
      graph.reset();
      dvdState = kDvdStopped;
    }
  }
}

int CAvDeck::DVD_Begin(int) {
  Lock l(d_->mu);
  d_->graph.reset();
  d_->dvdTitle = d_->dvdChapter = -1;
  d_->dvdState = LoadDisc(*d_) ? kDvdStopped : kDvdNone;
  return d_->dvdState == kDvdNone ? -1 : 0;
}
int CAvDeck::DVD_End() {
  Lock l(d_->mu);
  d_->graph.reset();
  d_->titles.clear();
  d_->dvdState = kDvdNone;
  d_->dvdTitle = d_->dvdChapter = -1;
  return 0;
}
int CAvDeck::DVD_Stop() {
  Lock l(d_->mu);
  if (d_->dvdState == kDvdNone) return -1;
  d_->graph.reset();
  d_->dvdState = kDvdStopped;
  d_->dvdTitle = d_->dvdChapter = -1;
  return 0;
}
int CAvDeck::DVD_Play() {
  Lock l(d_->mu);
  if (d_->dvdState == kDvdNone) return -1;
  if (!d_->graph) return PlayChapter(*d_, 0, 0, 0) ? 0 : -1;
  d_->graph->SetRate(1.0);
  d_->graph->Run();
  d_->dvdState = kDvdPlaying;
  return 0;
}
int CAvDeck::DVD_Pause() {
  Lock l(d_->mu);
  if (!d_->graph) return -1;
  d_->graph->Pause();
  d_->dvdState = kDvdPaused;
  return 0;
}
int CAvDeck::DVD_FastForward() {
  Lock l(d_->mu);
  if (!d_->graph) return -1;
  d_->graph->SetRate(2.0);
  d_->graph->Run();
  d_->dvdState = kDvdForward;
  return 0;
}
int CAvDeck::DVD_FastRewind() {
  Lock l(d_->mu);
  if (!d_->graph) return -1;
  d_->graph->SetRate(-2.0);
  d_->graph->Run();
  d_->dvdState = kDvdRewind;
  return 0;
}
int CAvDeck::DVD_GetCurrentState() {
  Lock l(d_->mu);
  return d_->dvdState;
}
int CAvDeck::DVD_GetDecodeEngineType() { return 1; }
bool CAvDeck::DVD_IsDriveDoorOpen() {
  Lock l(d_->mu);
  auto info = plat::fs::GetDrive(d_->dvdDrive ? d_->dvdDrive : 'D');
  return info && !info->mediaPresent;
}

int CAvDeck::DVD_GetLength(int* seconds) {
  Lock l(d_->mu);
  if (!seconds || d_->dvdTitle < 0) return -1;
  double s = 0;
  for (double len : d_->titles[std::size_t(d_->dvdTitle)].lengths) s += len;
  *seconds = int(std::lround(s));
  return 0;
}
int CAvDeck::DVD_GetPosition(int* seconds) {
  Lock l(d_->mu);
  if (!seconds || d_->dvdTitle < 0 || !d_->graph) return -1;
  *seconds = int(std::lround(ChapterStart(*d_) + d_->graph->position()));
  return 0;
}
int CAvDeck::DVD_GetTitle() {
  Lock l(d_->mu);
  return d_->dvdTitle < 0 ? -1 : d_->dvdTitle + 1;
}
int CAvDeck::DVD_GetChapter() {
  Lock l(d_->mu);
  return d_->dvdChapter < 0 ? -1 : d_->dvdChapter + 1;
}
int CAvDeck::DVD_GetNumTitles() {
  Lock l(d_->mu);
  return d_->titles.empty() ? -1 : int(d_->titles.size());
}
int CAvDeck::DVD_GetNumChapters(int title) {
  Lock l(d_->mu);
  const int t = title < 0 ? d_->dvdTitle : title - 1;
  if (t < 0 || t >= int(d_->titles.size())) return -1;
  return int(d_->titles[std::size_t(t)].chapters.size());
}
int CAvDeck::DVD_SetTitle(int title) {
  Lock l(d_->mu);
  return PlayChapter(*d_, title - 1, 0, 0) ? 0 : -1;
}
int CAvDeck::DVD_SetChapter(int chapter) {
  Lock l(d_->mu);
  return PlayChapter(*d_, std::max(d_->dvdTitle, 0), chapter - 1, 0) ? 0 : -1;
}
int CAvDeck::DVD_PrevChapter() {
  Lock l(d_->mu);
  return PlayChapter(*d_, d_->dvdTitle, std::max(d_->dvdChapter - 1, 0), 0) ? 0 : -1;
}
int CAvDeck::DVD_NextChapter() {
  Lock l(d_->mu);
  return PlayChapter(*d_, d_->dvdTitle, d_->dvdChapter + 1, 0) ? 0 : -1;
}
int CAvDeck::DVD_TimeShift(int seconds, int) {
  Lock l(d_->mu);
  if (d_->dvdTitle < 0) return -1;
  const auto& lengths = d_->titles[std::size_t(d_->dvdTitle)].lengths;
  double s = std::max(0, seconds);
  for (std::size_t c = 0; c < lengths.size(); ++c) {
    if (s < lengths[c] || c + 1 == lengths.size()) return PlayChapter(*d_, d_->dvdTitle, int(c), s) ? 0 : -1;
    s -= lengths[c];
  }
  return -1;
}

// A plain disc: one angle, one sound stream, no subpictures, menus or captions, and every
// user operation allowed.
int CAvDeck::DVD_SetAngle(int angle) { return angle == 1 ? 0 : -1; }
int CAvDeck::DVD_GetAngle(int* count, int* current) {
  if (count) *count = 1;
  if (current) *current = 1;
  return 0;
}
int CAvDeck::DVD_GetCurrentUOPS(ULONG* uops) {
  if (uops) *uops = 0;
  return 0;
}
int CAvDeck::DVD_TitleMenu() { return -1; }
int CAvDeck::DVD_Menu() { return -1; }
int CAvDeck::DVD_ChapterMenu() { return -1; }
int CAvDeck::DVD_AngleMenu() { return -1; }
int CAvDeck::DVD_SelectButton(int) { return -1; }
int CAvDeck::DVD_ActivateSelectedButton() { return -1; }
int CAvDeck::DVD_MouseMove(int, int) { return 0; }
int CAvDeck::DVD_MouseClick(int, int) { return 0; }
int CAvDeck::DVD_GetAudioStream(int* count, int* current) {
  if (count) *count = 1;
  if (current) *current = 0;
  return 0;
}
int CAvDeck::DVD_SetAudioStream(int index) { return index == 0 ? 0 : -1; }
int CAvDeck::DVD_GetAudioLanguage(int* valid, DWORD* lcid, int index) {
  if (valid) *valid = index == 0;
  if (lcid) *lcid = 0x0411;  // Japanese
  return index == 0 ? 0 : -1;
}
int CAvDeck::DVD_GetSubpicture(int* count, int* current, int* off) {
  if (count) *count = 0;
  if (current) *current = 0;
  if (off) *off = 1;
  return 0;
}
int CAvDeck::DVD_SetSubpicture(int, bool) { return -1; }
int CAvDeck::DVD_GetSubpictureLanguage(int* valid, DWORD* lcid, int* flag, int) {
  if (valid) *valid = 0;
  if (lcid) *lcid = 0;
  if (flag) *flag = 0;
  return -1;
}
int CAvDeck::DVD_GetKaraokeMode(int* count, int* current) {
  if (count) *count = 0;
  if (current) *current = 0;
  return 0;
}
int CAvDeck::DVD_SetKaraokeMode(int) { return -1; }
int CAvDeck::DVD_GetClosedCaptionService() { return 0; }
bool CAvDeck::DVD_IsClosedCaptionsEnabled() { return false; }
int CAvDeck::DVD_EnableClosedCaptions(bool) { return -1; }
void CAvDeck::DVD_SetWndSize(int cx, int cy) { TV_SetWndSize(cx, cy); }
int CAvDeck::DVD_Eject(char letter) {
  DVD_End();
  return avdeck::EjectMedium(std::toupper(static_cast<unsigned char>(letter)) - 'A') ? 0 : -1;
}
char CAvDeck::DVD_GetActiveDrive() {
  Lock l(d_->mu);
  return d_->dvdDrive;
}
LRESULT CAvDeck::DVD_DeviceChange(WPARAM, LPARAM) { return 0; }
int CAvDeck::DVD_GetAudioOutput(int* output) {
  Lock l(d_->mu);
  if (output) *output = d_->dvdAudioOutput;
  return 0;
}
int CAvDeck::DVD_SetAudioOutput(int output) {
  Lock l(d_->mu);
  if (output < 1 || output > 16) return -1;
  d_->dvdAudioOutput = output;
  return 0;
}
int CAvDeck::DVD_GetAudioCapabilities() { return 0x1C00; }
int CAvDeck::DVD_SetParentalLevel(int level) {
  Lock l(d_->mu);
  if (level < 1 || level > 8) return -1;
  d_->parentalLevel = level;
  return 0;
}
int CAvDeck::DVD_GetParentalSettings(int* level, char* password256, WORD* country) {
  Lock l(d_->mu);
  if (level) *level = d_->parentalLevel;
  if (password256) {
    std::strncpy(password256, d_->parentalPassword.c_str(), 255);
    password256[255] = 0;
  }
  if (country) *country = 0x4A50;  // "JP"
  return 0;
}
int CAvDeck::DVD_SetParentalPassword(const char* password) {
  Lock l(d_->mu);
  d_->parentalPassword = password ? std::string(password).substr(0, 255) : "";
  return 0;
}
