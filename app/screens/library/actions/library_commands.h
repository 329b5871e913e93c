// The library's commands that need no window of their own: which popup-menu entries a
// category or content offers, the disc-authoring program's start, and the test that a
// content's files are not held by the player before they are changed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace libactions {

// Menu command ids.
enum LibraryCommand : UINT {
  kCmdRenameFolder = 6000,
  kCmdDelete = 6001,
  kCmdDetails = 6002,
  kCmdExternalOutput = 6003,
  kCmdAddToDisc = 6004,
  kCmdAddLink = 6005,
  kCmdEditLink = 6006,
  kCmdRotateRight = 6007,
  kCmdRotateLeft = 6008,
  kCmdConvertVr = 6009,
  kCmdRenameContent = 6010,
  kCmdCancelRenewal = 6011,
  kCmdCancelExpiry = 6012,
  kCmdChangeExpiry = 6013,
  kCmdSetExpiry = 6014,
  kCmdPrint = 6015,
  kCmdToggleUnwatched = 6016,
};

// The command a content button (15 .. 20) runs; 0 for other ids.
UINT CommandOfButton(UINT buttonId);

struct MenuEntry {
  UINT id;
  std::string text;
  bool operator==(const MenuEntry&) const = default;
};

// What decides a content item's menu.
struct ContentMenuFacts {
  int genre = 1;
  bool unwatched = false;
  int renewalMark = 0;
  int expiryDays = 0;
  bool printing = false;      // the model prints
  bool tvOut = false;         // the video view offers the external output
  bool discOutput = false;    // a disc can be made
  bool canConvertVr = false;  // the file is an MPEG-2 recording that converts
  bool vrFiles = false;       // the model writes DVD-VR files
};
// The entries over an item of the contents window, in menu order.
std::vector<MenuEntry> ContentMenu(const ContentMenuFacts& facts);
// Over the contents window but on no item: "追加..." in the links genre, nothing elsewhere.
std::vector<MenuEntry> EmptyAreaMenu(int genre);
// Over a category item.
std::vector<MenuEntry> CategoryMenu();

// The genre's word in messages ("録画" ...), "" for links.
std::string GenreWord(int genre);

// Files the disc-authoring program refuses: DVD-VR names ("x_pmn") and avi files.
bool RefusedForDisc(const std::string& fileName);
// The authoring program's arguments: "/P", the path, "/T", the title, each whole.
std::vector<std::string> DiscAuthoringArguments(const std::string& path, const std::string& title);
// The authoring program in the program folder, "" when there is none.
std::string DiscAuthoringProgram();
// Starts it (a host path) with the arguments, no shell between; false when it could not start.
bool StartDiscAuthoring(const std::string& program, const std::string& path, const std::string& title);
inline constexpr const char* kAuthoringFailed = "DVD作成アプリケーションの起動に失敗しました.";

// A deletion whose catalogue could not be saved: nothing was deleted.
inline constexpr const char* kNotRemoved = "この情報は削除できませんでした.";
// A deletion saved, but a file of it could not be deleted.
inline constexpr const char* kFilesStayed = "一部のファイルを削除できませんでした.";

inline constexpr const char* kInUse = "指定されたコンテンツは, 使用中です.\n停止してから操作して下さい.";
// Whether every file can be opened for reading. A file that exists but cannot be opened
// makes the player let go (`release`, which returns once it has) and is tried once more.
// Missing files do not count as in use. Paths are the system's ("C:\Rec\a.mpg").
bool FilesAreFree(const std::vector<std::string>& paths, const std::function<void()>& release);

}  // namespace libactions
