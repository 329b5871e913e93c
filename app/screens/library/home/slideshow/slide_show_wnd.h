// The window the slide show paints in: a child covering the video surface, shown while a
// picture or a show is up, carrying the show's timer. Mouse presses go on to the surface, so
// its menu and double click stay what they are; it never takes the focus, so the keys stay
// with the pane.
#pragma once

#include <string>
#include <vector>

#include "app/screens/library/home/slideshow/slide_show.h"
#include "platform/framework/wnd.h"

class CSlideShowWnd : public CWnd {
 public:
  static constexpr const char* kClassName = "TarvoSlideShow";
  // While up, the window looks at the surface's size this often: the surface tells its
  // children nothing when it goes full screen or back.
  static constexpr UINT kFollowTimer = 4202;
  static constexpr UINT kFollowMs = 200;

  explicit CSlideShowWnd(home::FenMusicMaker music = {});
  ~CSlideShowWnd() override;

  // Hidden until the first picture.
  BOOL Create(CWnd* surface);

  void ShowImage(const std::string& path);
  void Start(const std::vector<std::string>& paths);
  void Pause();
  // The show ends and the window hides; the surface shows again.
  void Stop();
  int State() const { return m_Show.GetState(); }
  int SelectMusic(const std::string& folder, int index) { return m_Show.SelectMusic(folder, index); }
  void SetMusicMute(BOOL mute) { m_Show.SetMusicMute(mute); }
  CSlideShow& Show() { return m_Show; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  // Over the whole surface, above its other children.
  void Cover();
  bool FitsSurface() const;
  // The window lies at the surface's origin: a point means the same there.
  template <UINT Msg>
  LRESULT Forward(WPARAM wp, LPARAM lp) {
    HWND surface = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return surface ? ::SendMessage(surface, Msg, wp, lp) : 0;
  }

  CSlideShow m_Show;
};
