/*
 * Turns a key message for the video into one operation on a pane. HandleVideoKey gathers the key,
 * its modifiers and the full-screen and fen states into a VideoKey, MapVideoKey chooses an action
 * from that value, and the switch in HandleVideoKey runs it. The mapping asks no window for
 * anything, so whatever a choice depends on has to be a field of VideoKey. A FALSE result leaves
 * the key to the dialog keyboard handling.
 */
#include "app/screens/video/pane/video_keys.h"

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/pane/video_view_base.h"
#include "platform/controls/menu.h"

namespace video {
namespace {

bool IsArrow(UINT vk) { return vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN; }

VideoKeyAction Op(VideoKeyOp op, int number = 0) { return {op, number, false, false}; }
// Used for the keys that work only in full screen; HandleVideoKey gives the surface the focus
// after the operation.
VideoKeyAction OnSurface(VideoKeyOp op) { return {op, 0, true, false}; }

VideoKeyAction KeyDown(const VideoKey& k) {
  switch (k.vk) {
    case VK_RETURN: return Op(VideoKeyOp::kMenuActivate);
    case VK_LEFT: return Op(VideoKeyOp::kMenuLeft);
    case VK_UP: return Op(VideoKeyOp::kMenuUp);
    case VK_RIGHT: return Op(VideoKeyOp::kMenuRight);
    case VK_DOWN: return Op(VideoKeyOp::kMenuDown);
    case VK_PRIOR:
    // Outside full screen the page keys and letters give kNone, so they stay available to the
    // dialog controls.
    case 'D': return k.fullScreen ? OnSurface(VideoKeyOp::kSkipUp) : Op(VideoKeyOp::kNone);
    case VK_NEXT:
    case 'U': return k.fullScreen ? OnSurface(VideoKeyOp::kSkipDown) : Op(VideoKeyOp::kNone);
    case 'F': return k.fullScreen ? OnSurface(VideoKeyOp::kFastForward) : Op(VideoKeyOp::kNone);
    case 'P': return k.fullScreen ? OnSurface(VideoKeyOp::kPlay) : Op(VideoKeyOp::kNone);
    case 'R': return k.fullScreen ? OnSurface(VideoKeyOp::kFastRewind) : Op(VideoKeyOp::kNone);
    case VK_VOLUME_MUTE:
    case VK_VOLUME_DOWN:
    case VK_VOLUME_UP: return Op(VideoKeyOp::kVolumeKey);
    case VK_MEDIA_NEXT_TRACK: return Op(VideoKeyOp::kSkipDown);
    case VK_MEDIA_PREV_TRACK: return Op(VideoKeyOp::kSkipUp);
    case VK_MEDIA_STOP: return Op(VideoKeyOp::kStop);
    case VK_MEDIA_PLAY_PAUSE: return Op(VideoKeyOp::kPlayPause);
    default: break;
  }
  if (!kit::IsRemoteKey(k.vk)) return Op(VideoKeyOp::kNone);
  const int index = int(k.vk - 0x80);
  // Ctrl with a remote key selects 1 to 8: 0x80 has index 0 and gives 1, 0x87 gives 8. SysKeyDown
  // carries on from 9 with Alt.
  if (k.ctrl) return Op(VideoKeyOp::kSelectNumber, index + 1);
  // Indexed by vk - 0x80, so the eight entries must stay in key order: 0x83 opens the context
  // menu, 0x87 takes the next voice mode.
  static constexpr VideoKeyOp kPlain[8] = {VideoKeyOp::kNone,        VideoKeyOp::kNone,         VideoKeyOp::kNone,
                                           VideoKeyOp::kContextMenu, VideoKeyOp::kSkipDown,     VideoKeyOp::kSkipUp,
                                           VideoKeyOp::kNextInput,   VideoKeyOp::kNextVoiceMode};
  return Op(kPlain[index]);
}

VideoKeyAction SysKeyDown(const VideoKey& k) {
  VideoKeyAction a;
  // Set before any return, so even a key that runs an operation here still reaches the dialog
  // handling.
  a.dialogKeys = true;
  // WM_SYSKEYDOWN also comes without Alt, for F10 for example, so the Alt state has to be tested.
  if (!k.alt || !kit::IsRemoteKey(k.vk)) return a;
  switch (k.vk) {
    case 0x84: a.op = k.fenActive ? VideoKeyOp::kNone : VideoKeyOp::kToggleFullScreen; break;
    case 0x85: a.op = VideoKeyOp::kFastRewind; break;
    case 0x86: a.op = VideoKeyOp::kFastForward; break;
    case 0x87: a.op = VideoKeyOp::kRecordNow; break;
    // 0x84 to 0x87 are taken above, so 0x80 to 0x83 land here and give 9 to 12: 0x82 is 2 + 9 =
    // 11.
    default: a.op = VideoKeyOp::kSelectNumber, a.number = int(k.vk - 0x80) + 9; break;
  }
  return a;
}

}  // namespace

VideoKeyAction MapVideoKey(const VideoKey& k) {
  // A held remote key acts once. Repeats of other keys pass, so holding an arrow keeps moving
  // through a menu.
  if (k.repeat && kit::IsRemoteKey(k.vk)) return Op(VideoKeyOp::kNone);
  if (k.fenActive && !k.fullScreen) return Op(VideoKeyOp::kNone);
  switch (k.msg) {
    case WM_KEYDOWN: return KeyDown(k);
    case WM_SYSKEYDOWN: return SysKeyDown(k);
    case WM_KEYUP: return IsArrow(k.vk) ? Op(VideoKeyOp::kFocusArrow) : Op(VideoKeyOp::kNone);
    default: return Op(VideoKeyOp::kNone);
  }
}

namespace {

void ShowMenuFromRemote(CVideoViewBase* pane) {
  CVideoBase* surface = pane->GetSurface();
  if (!surface || !surface->m_hWnd) return;
  RECT r;
  ::GetWindowRect(surface->m_hWnd, &r);
  // Full screen centres the menu on the surface, wherever the cursor is.
  if (surface->IsFullScreen()) {
    surface->ShowContextMenu((r.left + r.right) / 2, (r.top + r.bottom) / 2, TPM_CENTERALIGN | TPM_VCENTERALIGN);
    return;
  }
  POINT p;
  ::GetCursorPos(&p);
  // The menu opens at the cursor only if that lies on the surface; right and bottom are exclusive.
  // Otherwise the surface's top left corner is used.
  if (!(p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)) p = {r.left, r.top};
  surface->ShowContextMenu(p.x, p.y, 0);
}

}  // namespace

BOOL HandleVideoKey(CVideoViewBase* pane, CVideoContainer* container, const MSG& msg) {
  if (!pane) return FALSE;
  VideoKey k;
  k.msg = msg.message;
  k.vk = UINT(msg.wParam);
  k.ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  k.alt = (msg.lParam & (1 << 29)) != 0;
  // Bit 30 tells whether the key was already down. It is set on every key-up, so a key-up must not
  // count as a repeat.
  k.repeat = msg.message != WM_KEYUP && (msg.lParam & (1 << 30)) != 0;
  k.fenActive = container && container->IsFenActive();
  k.fullScreen = pane->IsFullScreen();
  const VideoKeyAction a = MapVideoKey(k);
  // Fallback for an arrow the pane's menu did not take. A held arrow moves the focus once, but its
  // repeats are consumed too, as TRUE is returned either way.
  auto moveFocus = [&] {
    if (container && !k.repeat) container->MoveFocusByArrow(k.vk);
    return TRUE;
  };
  switch (a.op) {
    case VideoKeyOp::kNone: return FALSE;
    // If the pane has nothing to activate, Enter goes on to the dialog.
    case VideoKeyOp::kMenuActivate: return pane->MenuActivate() != 0;
    case VideoKeyOp::kMenuLeft: return pane->MenuLeft() ? TRUE : moveFocus();
    case VideoKeyOp::kMenuUp: return pane->MenuUp() ? TRUE : moveFocus();
    case VideoKeyOp::kMenuRight: return pane->MenuRight() ? TRUE : moveFocus();
    case VideoKeyOp::kMenuDown: return pane->MenuDown() ? TRUE : moveFocus();
    case VideoKeyOp::kFocusArrow:
      if (container && (msg.lParam & (1 << 30)) == 0) container->MoveFocusByArrow(k.vk);
      return TRUE;
    case VideoKeyOp::kSkipUp: pane->SkipUp(); break;
    case VideoKeyOp::kSkipDown: pane->SkipDown(); break;
    case VideoKeyOp::kFastForward: pane->FastForward(); break;
    case VideoKeyOp::kFastRewind: pane->FastRewind(); break;
    case VideoKeyOp::kPlay: pane->Play(); break;
    case VideoKeyOp::kPlayPause:
      if (pane->GetPlayState() == 2 && container && container->IsMiniPlayerOpen()) pane->Pause();
      else pane->Play();
      break;
    case VideoKeyOp::kStop: pane->Stop(0); break;
    case VideoKeyOp::kSelectNumber: pane->SelectNumber(a.number); break;
    case VideoKeyOp::kContextMenu: ShowMenuFromRemote(pane); break;
    case VideoKeyOp::kNextInput: pane->NextInput(); break;
    case VideoKeyOp::kNextVoiceMode: pane->NextVoiceMode(); break;
    case VideoKeyOp::kVolumeKey: pane->OnVolumeKey(); break;
    case VideoKeyOp::kToggleFullScreen: pane->ToggleFullScreen(); break;
    case VideoKeyOp::kRecordNow: pane->RecordNow(); break;
  }
  // Comes after the operation, so a focus change made by the operation does not win over the
  // surface.
  if (a.focusSurface && pane->GetSurface()) ::SetFocus(pane->GetSurface()->m_hWnd);
  return a.dialogKeys ? FALSE : TRUE;
}

}  // namespace video
