/*
 * Decodes one JPEG at a time and paints it, either on request or stepping through a list. Load
 * replaces the picture in both cases, and Draw paints what it left, or only black when nothing
 * could be decoded. A list show runs, pauses and runs again until Stop, which also drops the
 * player. Timer and player are made only when there is an owner, so SetOwner has to come before
 * Start.
 */
#include "app/screens/library/home/slideshow/slide_show.h"

#include "app/common/settings/settings_readers.h"
#include "outside/DecJpeg/dec_jpeg_file.h"
#include "platform/framework/wnd.h"
#include "platform/fs/files.h"

CSlideShow::CSlideShow(home::FenMusicMaker music) : m_MakeMusic(std::move(music)) {}

CSlideShow::~CSlideShow() { Stop(); }

RECT CSlideShow::FitRect(int W, int H, int w, int h) {
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return RECT{0, 0, 0, 0};
  long long fw = W, fh = H;
  // Compares H/h with W/w without dividing. For 640 x 480 in 800 x 800, 800 * 640 is not below 800
  // * 480, so the width stays 800, the height becomes 800 * 480 / 640 = 600 and top is 100.
  if (static_cast<long long>(H) * w < static_cast<long long>(W) * h)
    fw = static_cast<long long>(H) * w / h;
  else
    fh = static_cast<long long>(W) * h / w;
  const int left = int((W - fw) / 2), top = int((H - fh) / 2);
  return RECT{left, top, left + int(fw), top + int(fh)};
}

void CSlideShow::Load(const std::string& path) {
  m_Picture.Clear();
  m_HasPicture = false;
  // Depths above 8 are decoded as 24 bits, the default 32 included.
  const int bits = m_DisplayBits <= 8 ? m_DisplayBits : 24;
  // Only a plain file: a pipe would hold the window's thread until a writer came.
  HGLOBAL block = plat::fs::IsFile(path) ? DecJpeg_DecodeFile(path.c_str(), 0, 0, bits) : nullptr;
  if (block) {
    m_HasPicture = m_Picture.LoadFromGlobal(block) != FALSE;
    plat::GlobalFree(block);
  }
  // Also after a failed load, so that the old picture gives way to black.
  if (m_Owner) ::InvalidateRect(m_Owner, nullptr, FALSE);
}

std::string CSlideShow::ShowImage(const std::string& path) {
  Stop();
  m_State = kShowing;
  m_Path = path;
  Load(path);
  return path;
}

std::string CSlideShow::Start(const char* list) {
  std::vector<std::string> paths;
  // Each step passes one path and its NUL; the empty path at the end, or a null list, stops the
  // loop.
  for (const char* p = list; p && *p; p += std::char_traits<char>::length(p) + 1) paths.emplace_back(p);
  return Start(paths);
}

void CSlideShow::SetInterval(int ms) {
  m_Interval = ms > 0 ? ms : 3000;
  // The owner's timer of the same id is replaced, so the next picture comes at the new pace.
  if (m_State == kRunning && m_Owner) ::SetTimer(m_Owner, kTimerId, UINT(m_Interval), nullptr);
}

void CSlideShow::StartMusicAndTimer() {
  if (m_pMusic) {
    m_pMusic->SelectFolder(m_MusicFolder, m_MusicIndex);
    m_pMusic->PlayNext();
  }
  if (m_Owner) ::SetTimer(m_Owner, kTimerId, UINT(m_Interval), nullptr);
  m_State = kRunning;
}

std::string CSlideShow::Start(const std::vector<std::string>& list) {
  if (m_State == kRunning) return m_Path;
  // Going on after a pause ignores `list`: the kept one continues at m_Index. The music does not
  // resume its file but selects the folder again and plays the next one.
  if (m_State == kPaused && !m_List.empty()) {
    StartMusicAndTimer();
    m_Path = m_List[std::size_t(m_Index)];
    Load(m_Path);
    return m_Path;
  }
  if (list.empty()) return m_Path;
  m_List = list;
  // The player has to exist before StartMusicAndTimer, which gives it the folder kept by
  // SelectMusic.
  if (m_MakeMusic && m_Owner) m_pMusic = m_MakeMusic(m_Owner);
  m_Index = 0;
  StartMusicAndTimer();
  m_Path = m_List[0];
  Load(m_Path);
  return m_Path;
}

std::string CSlideShow::NextImage() {
  if (m_List.empty()) return m_Path;
  m_Index = (m_Index + 1) % int(m_List.size());
  m_Path = m_List[std::size_t(m_Index)];
  Load(m_Path);
  return m_Path;
}

void CSlideShow::Stop() {
  m_Picture.Clear();
  m_HasPicture = false;
  // A single picture has neither timer nor player, so clearing the bitmap is enough and the state
  // stays.
  if (m_State != kRunning && m_State != kPaused) return;
  m_State = kShowing;
  if (m_Owner) ::KillTimer(m_Owner, kTimerId);
  if (m_pMusic) m_pMusic->Stop();
  m_pMusic.reset();
}

void CSlideShow::Pause() {
  if (m_State != kRunning) return;
  if (m_pMusic) m_pMusic->Pause();
  m_State = kPaused;
  if (m_Owner) ::KillTimer(m_Owner, kTimerId);
}

int CSlideShow::SelectMusic(const std::string& folder, int index) {
  m_MusicFolder = folder;
  m_MusicIndex = index;
  return m_pMusic ? m_pMusic->SelectFolder(folder, index) : 0;
}

int CSlideShow::IsMusicMuted() const { return m_pMusic ? m_pMusic->IsMuted() : 1; }

void CSlideShow::SetMusicMute(int mute) {
  if (m_pMusic) m_pMusic->SetMute(mute);
}

void CSlideShow::Draw(CDC* dc) {
  if (!dc || !m_Owner) return;
  RECT client{};
  ::GetClientRect(m_Owner, &client);
  dc->FillSolidRect(client, RGB(0, 0, 0));
  if (m_State == kNew || !m_HasPicture) return;
  RECT fit;
  RECT window{};
  ::GetWindowRect(m_Owner, &window);
  const bool fullScreen = window.left <= 0 && window.top <= 0 && window.right >= ::GetSystemMetrics(SM_CXSCREEN) &&
                          window.bottom >= ::GetSystemMetrics(SM_CYSCREEN);
  if (fullScreen && settings::GetRegDword(nullptr, settings::kSection, "m_Lib_FullScreen", 0) != 0) {
    // The picture is stretched over the whole window here, without keeping its aspect.
    fit = client;
  } else {
    const SIZE size = m_Picture.GetSize();
    fit = FitRect(client.right, client.bottom, size.cx, size.cy);
  }
  if (fit.right > fit.left && fit.bottom > fit.top) m_Picture.Draw(*dc, fit);
}
