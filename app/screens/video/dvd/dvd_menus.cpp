/*
 * Turns the playback source's answers into submenus and command ids back into calls on it. Build
 * drops the old state, lets the family's BuildItems fill items_ and makes the menu from them.
 * OnCommand does not need a built menu: it works from the id's distance to the range's first id,
 * and every family but the screen sizes asks for the count again, so an id from an outdated menu
 * does nothing. The numbered families share both steps and supply only Query and Act.
 */
#include "app/screens/video/dvd/dvd_menus.h"

#include <cstdio>

#include "app/screens/video/dvd/cd_audio_player.h"
#include "app/screens/video/pane/video_container.h"
#include "support/dvdpilot/dvd_languages.h"

namespace video::dvd {
namespace {

constexpr int kNumberedCap = 1000;

MenuItem Item(std::string text, UINT id, bool checked, bool enabled = true) {
  MenuItem m;
  m.text = std::move(text);
  m.id = id;
  m.checked = checked;
  m.enabled = enabled;
  return m;
}

std::string Number(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%d", n);
  return b;
}

bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

}  // namespace

std::string MenuLanguageName(DWORD lcid) {
  // The mask keeps the primary language and drops the country part: 0x0411 becomes 0x011, so all
  // variants of a language share one name.
  std::string name(::dvd::JapaneseLanguageName(WORD(lcid & 0x3FF)));
  const std::size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(0, blank);
}

// --- the family -----------------------------------------------------------------------------

CDvdPopupMenu::~CDvdPopupMenu() {
  // After Detach menu_ is null, so a menu handed over is not destroyed here.
  if (menu_) DestroyMenu(menu_);
}

// May be called again: the previous menu is destroyed first, which ends any handle taken through
// GetMenu but not one taken through Detach.
int CDvdPopupMenu::Build() {
  if (menu_) DestroyMenu(menu_);
  menu_ = nullptr;
  items_.clear();
  count_ = 0;
  const int result = BuildItems();
  count_ = int(items_.size());
  // Only a negative result leaves no menu; 0 must pass, as it is the numbered families' normal
  // answer.
  if (result >= 0) menu_ = BuildMenu(items_);
  return result;
}

HMENU CDvdPopupMenu::Detach() {
  HMENU m = menu_;
  menu_ = nullptr;
  return m;
}

int CDvdNumberedMenu::BuildItems() {
  int count = 0, current = 0;
  if (!Query(&count, &current)) return -1;
  // Items start at number 1, so a current number of 0 checks none of them.
  if (current < 0) current = 0;
  // The range ends the list as well as the count: 1200 chapters give 1000 items, ids 22000 to
  // 22999, and the result 1.
  for (int i = 0; i < count && first_ + UINT(i) <= last_; ++i)
    items_.push_back(Item(Number(i + 1), first_ + UINT(i), i + 1 == current));
  return count >= kNumberedCap ? 1 : 0;
}

int CDvdNumberedMenu::OnCommand(UINT id) {
  if (!InRange(id, first_, last_)) return 1;
  int count = 0, current = 0;
  if (!Query(&count, &current)) return 0;
  const int i = int(id - first_);
  // An id from a longer, older list: with 3 chapters left, 22005 gives i = 5 and nothing is
  // played.
  if (i >= count) return 1;
  // Act answers 0 for success, the opposite of what this method returns.
  return Act(i + 1) == 0 ? 1 : 0;
}

bool CDvdTitleMenu::Query(int* count, int* current) {
  if (!engine_) return false;
  *current = engine_->DVD_GetTitle();
  *count = engine_->DVD_GetNumTitles();
  // A negative count from the engine is taken as a failed query.
  return *count >= 0;
}
// The pointer needs no test here, because OnCommand calls Act only after Query has succeeded.
int CDvdTitleMenu::Act(int n) { return engine_->DVD_SetTitle(n); }

bool CDvdChapterMenu::Query(int* count, int* current) {
  if (!engine_) return false;
  *current = engine_->DVD_GetChapter();
  *count = engine_->DVD_GetNumChapters(-1);
  return *count >= 0;
}
int CDvdChapterMenu::Act(int n) { return engine_->DVD_SetChapter(n); }

bool CDvdAngleMenu::Query(int* count, int* current) {
  return engine_ && engine_->DVD_GetAngle(count, current) == 0 && *count >= 0;
}
int CDvdAngleMenu::Act(int n) { return engine_->DVD_SetAngle(n); }

bool CCdTrackMenu::Query(int* count, int* current) {
  // Open is enough: if the disc has been taken out, the count is 0 and the menu comes out empty
  // instead of failing. Asking for the count can also remake the player's check flags.
  if (!player_ || !player_->IsOpen()) return false;
  *count = player_->GetTrackCount();
  *current = player_->GetCurrentTrack();
  return true;
}
int CCdTrackMenu::Act(int n) { return player_->PlayTrack(n) ? 0 : -1; }

// --- streams ----------------------------------------------------------------------------------

int CDvdAudioStreamMenu::BuildItems() {
  if (!engine_) return -1;
  int count = 0, current = 0;
  if (engine_->DVD_GetAudioStream(&count, &current) != 0) return 0;
  for (int i = 0; i < count && kAudioFirst + UINT(i) <= kAudioLast; ++i) {
    int valid = 0;
    DWORD lcid = 0;
    // A stream without a valid language is left out but keeps its number: if stream 1 is skipped,
    // streams 0 and 2 still get ids 20500 and 20502, which OnCommand turns back into the right
    // index.
    if (engine_->DVD_GetAudioLanguage(&valid, &lcid, i) != 0 || !valid) continue;
    items_.push_back(Item(MenuLanguageName(lcid), kAudioFirst + UINT(i), i == current));
  }
  return 1;
}

int CDvdAudioStreamMenu::OnCommand(UINT id) {
  if (!InRange(id, kAudioFirst, kAudioLast)) return 1;
  int count = 0, current = 0;
  if (!engine_ || engine_->DVD_GetAudioStream(&count, &current) != 0) return 0;
  const int i = int(id - kAudioFirst);
  if (i >= count) return 1;
  return engine_->DVD_SetAudioStream(i) == 0 ? 1 : 0;
}

int CDvdSubtitleMenu::BuildItems() {
  if (!engine_) return -1;
  int count = 0, current = 0, off = 0;
  if (engine_->DVD_GetSubpicture(&count, &current, &off) != 0) return 0;
  // Added before the streams, so it is there even on a disc with no subtitles.
  items_.push_back(Item(kSubtitlesOffText, kSubtitleOff, off != 0));
  for (int i = 0; i < count && kSubtitleFirst + UINT(i) <= kSubtitleLast; ++i) {
    int valid = 0, flag = 0;
    DWORD lcid = 0;
    if (engine_->DVD_GetSubpictureLanguage(&valid, &lcid, &flag, i) != 0 || !valid) continue;
    // The engine can report a current stream while subtitles are off; testing off keeps the check
    // mark on one item.
    items_.push_back(Item(MenuLanguageName(lcid), kSubtitleFirst + UINT(i), !off && i == current));
  }
  return 1;
}

int CDvdSubtitleMenu::OnCommand(UINT id) {
  if (id != kSubtitleOff && !InRange(id, kSubtitleFirst, kSubtitleLast)) return 1;
  int count = 0, current = 0, off = 0;
  if (!engine_ || engine_->DVD_GetSubpicture(&count, &current, &off) != 0) return 0;
  // When subtitles are already off the engine is not called. Otherwise the current stream number
  // is passed along with the switch to off.
  if (id == kSubtitleOff) return off ? 1 : engine_->DVD_SetSubpicture(current, false) == 0 ? 1 : 0;
  const int i = int(id - kSubtitleFirst);
  if (i >= count) return 1;
  return engine_->DVD_SetSubpicture(i, true) == 0 ? 1 : 0;
}

int CDvdKaraokeMenu::BuildItems() {
  if (!engine_) return -1;
  int count = 0, current = 0;
  if (engine_->DVD_GetKaraokeMode(&count, &current) != 0) return 0;
  for (int i = 0; i < count; ++i) {
    char text[32];
    // The label counts from 1, the id and the engine's mode from 0: voice 1 is id 20900 and mode
    // 0.
    std::snprintf(text, sizeof text, "音声番号 %d", i + 1);
    items_.push_back(Item(text, kKaraokeFirst + UINT(i), i == current));
  }
  return 1;
}

int CDvdKaraokeMenu::OnCommand(UINT id) {
  if (!InRange(id, kKaraokeFirst, kKaraokeLast)) return 1;
  int count = 0, current = 0;
  if (!engine_ || engine_->DVD_GetKaraokeMode(&count, &current) != 0) return 0;
  const int i = int(id - kKaraokeFirst);
  if (i >= count) return 1;
  return engine_->DVD_SetKaraokeMode(i) == 0 ? 1 : 0;
}

// --- screen size ------------------------------------------------------------------------------

int CDvdScreenSizeMenu::BuildItems() {
  if (!container_) return -1;
  int allowed = 0, mode = 0;
  container_->GetScreenFit(&allowed, &mode);
  // The position in this array is also the container's mode number and the id offset, so the order
  // must not change: 28002 sets mode 2, the 4:3 picture.
  static constexpr const char* kTexts[4] = {"通常表示", "解像度を1024×768にする", "4:3(ｽｺｰﾌﾟｻｲｽﾞ)", "16:9"};
  for (int i = 0; i < 4; ++i)
    items_.push_back(Item(kTexts[i], kScreenSizeFirst + UINT(i), i == mode, i != 1 || allowed != 0));
  return 1;
}

int CDvdScreenSizeMenu::OnCommand(UINT id) {
  if (!InRange(id, kScreenSizeFirst, kScreenSizeLast)) return 1;
  if (!container_) return 0;
  // The container reports no result, so a command in range counts as done.
  container_->SetScreenFit(int(id - kScreenSizeFirst));
  return 1;
}

}  // namespace video::dvd
