/*
 * Decides which commands the library offers for a content, starts the disc authoring program and
 * checks that files can be opened before they are worked on. Buttons and menus lead to the same
 * command ids, so a command means the same from either. The menus depend only on the facts passed
 * in; no state is kept between calls.
 */
#include "app/screens/library/actions/library_commands.h"

#include <thread>

#include "platform/fs/files.h"
#include "platform/process/process.h"

namespace libactions {

// 0 means the button has no command here.
UINT CommandOfButton(UINT buttonId) {
  switch (buttonId) {
    case 15: return kCmdDelete;
    case 16: return kCmdDetails;
    case 17: return kCmdPrint;
    case 18: return kCmdRotateRight;
    case 19: return kCmdRotateLeft;
    case 20: return kCmdAddToDisc;
    default: return 0;
  }
}

// Entries appear in the order they are pushed. A genre 1 content with no expiry and no other fact
// set gets five: rename, delete, details, mark as unwatched and set expiry. Genre 5 has the edit
// entry in place of rename.
std::vector<MenuEntry> ContentMenu(const ContentMenuFacts& f) {
  std::vector<MenuEntry> m;
  if (f.genre == 5) m.push_back({kCmdEditLink, "編集..."});
  if (f.genre == 3) {
    m.push_back({kCmdRotateRight, "右回転"});
    m.push_back({kCmdRotateLeft, "左回転"});
    if (f.printing) m.push_back({kCmdPrint, "印刷処理"});
  }
  if (f.genre != 5) m.push_back({kCmdRenameContent, "名前変更..."});
  m.push_back({kCmdDelete, "削除"});
  m.push_back({kCmdDetails, "詳細..."});
  if (f.genre == 1) {
    // Both wordings carry one command id, so its handler has to look at the content's state to
    // know which way to switch.
    m.push_back({kCmdToggleUnwatched, f.unwatched ? "未視聴を解除する" : "未視聴にする"});
    if (f.renewalMark != 0) m.push_back({kCmdCancelRenewal, "更新解除"});
    // Zero days stands for no expiry, which can only be set; any other value can be changed or
    // cancelled.
    if (f.expiryDays == 0) {
      m.push_back({kCmdSetExpiry, "有効期限設定..."});
    } else {
      m.push_back({kCmdChangeExpiry, "有効期限変更..."});
      m.push_back({kCmdCancelExpiry, "有効期限解除"});
    }
    if (f.tvOut) m.push_back({kCmdExternalOutput, "外部出力"});
    if (f.discOutput) m.push_back({kCmdAddToDisc, "ディスク作成に追加..."});
    if (f.canConvertVr && f.vrFiles) m.push_back({kCmdConvertVr, "DVD-VR変換"});
  }
  return m;
}

std::vector<MenuEntry> EmptyAreaMenu(int genre) {
  if (genre == 5) return {{kCmdAddLink, "追加..."}};
  return {};
}

std::vector<MenuEntry> CategoryMenu() { return {{kCmdRenameFolder, "名前変更..."}}; }

std::string GenreWord(int genre) {
  switch (genre) {
    case 1: return "録画";
    case 2: return "動画";
    case 3: return "静止画";
    case 4: return "音声";
    default: return "";
  }
}

// Judged by the name alone. Without a dot, the ending "_pmn" refuses it; with one, only what
// follows the last dot counts, so "a.avi.mpg" passes.
bool RefusedForDisc(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos)
    return fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, "_pmn") == 0;
  const std::string ext = fileName.substr(dot + 1);
  return ext == "avi" || ext == "AVI";
}

std::vector<std::string> DiscAuthoringArguments(const std::string& path, const std::string& title) {
  return {"/P", path, "/T", title};
}

std::string DiscAuthoringProgram() { return plat::FindProgram("MTDVDLST.EXE"); }

// True says that the program was started, not that it finished: nothing waits for it, and closing
// the handle leaves the process running.
bool StartDiscAuthoring(const std::string& program, const std::string& path, const std::string& title) {
  if (program.empty()) return false;
  std::vector<std::string> argv = {program};
  for (std::string& a : DiscAuthoringArguments(path, title)) argv.push_back(std::move(a));
  HANDLE process = plat::StartProcess(argv);
  if (!process) return false;
  plat::CloseHandle(process);
  return true;
}

namespace {
// Opens the file for reading as the player would: a file whose first byte can be read.
bool Opens(const std::string& path) { return plat::fs::IsFile(path) && plat::fs::ReadFile(path, 1).has_value(); }
}  // namespace

// A missing file counts as free. The first file that is there but does not open triggers the one
// release request of the whole call, then a pause of 100 ms and a second try. If a later file is
// still held after that, the answer is false at once, without asking again. With no release
// function the pause and the second try still happen.
bool FilesAreFree(const std::vector<std::string>& paths, const std::function<void()>& release) {
  const auto opens = [](const std::string& p) { return Opens(p); };
  bool released = false;
  for (const std::string& path : paths) {
    if (opens(path) || !plat::fs::Exists(path)) continue;
    if (released) return false;
    // The player holds the file: it lets go inside the request, then one more try.
    if (release) release();
    released = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!opens(path)) return false;
  }
  return true;
}

}  // namespace libactions
