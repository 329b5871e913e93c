/*
 * Recognises camera pictures by their folder and file names, files imported ones in the images
 * catalogue and brings the view's windows up to date. FileImportedPhotos has FilePhotoInCatalog
 * register the files first and only then touches the buttons and the contents, so a failed filing
 * leaves the windows as they were. CUiThreadCalls carries work from other threads to the one that
 * called Create, and the caller waits for it.
 */
#include "app/screens/library/actions/photo_import.h"

#include <cctype>
#include <cstdio>

#include "app/screens/library/actions/path_parts.h"
#include "app/screens/library/views/library_view.h"
#include "app/common/discs/disc_checks.h"
#include "platform/framework/window_class.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"

namespace libactions {

namespace {

constexpr const char* kCallClass = "TarvoLibraryCalls";

bool DcfCharacters(const std::string& s) {
  for (char c : s) {
    const char u = char(std::toupper(static_cast<unsigned char>(c)));
    if (!std::isdigit(static_cast<unsigned char>(u)) && !(u >= 'A' && u <= 'Z') && u != '_') return false;
  }
  return true;
}

// Digits only: " 001" or "+001" are no number here.
int Digits(const std::string& s) {
  int v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// A new drive's name from the time the pictures were taken in.
std::string DriveNameAt(const catalogue::CatalogDate& date) {
  SYSTEMTIME st{};
  // A missing or inconvertible time is zeroed, so the name becomes "ディスク_000000_000000" instead of
  // using a half-filled st.
  if (date.status != catalogue::CatalogDate::kValid || !plat::SystemTimeFromOleDate(date.value, &st)) st = {};
  char text[64];
  std::snprintf(text, sizeof text, "ディスク_%02d%02d%02d_%02d%02d%02d", st.wYear % 100, st.wMonth, st.wDay, st.wHour,
                st.wMinute, st.wSecond);
  return text;
}

}  // namespace

bool IsDcfFolderName(const std::string& name) {
  if (name.size() != 8) return false;
  const int n = Digits(name.substr(0, 3));
  // "100ABCDE" passes and "099ABCDE" fails on its number; a non-digit among the first three makes
  // Digits return -1, which fails the same test.
  return n >= 100 && n <= 999 && DcfCharacters(name.substr(3));
}

bool IsDcfFileName(const std::string& title) {
  if (title.size() != 8) return false;
  const int n = Digits(title.substr(4));
  // "DSC_0001" passes with 1, while "DSC_0000" is refused. Lower-case letters pass too, since
  // DcfCharacters raises them first.
  return n >= 1 && n <= 9999 && DcfCharacters(title.substr(0, 4));
}

int CountCameraPhotos(int drive) {
  // The drive counts from 0 for A, so 2 looks in "C:\DCIM".
  const std::string dcim = std::string(1, char('A' + drive)) + ":\\DCIM";
  int count = 0;
  for (const plat::fs::FindEntry& folder : plat::fs::FindFiles(dcim + "\\*.*")) {
    if (!folder.isDirectory || !IsDcfFolderName(folder.name)) continue;
    for (const plat::fs::FindEntry& file : plat::fs::FindFiles(dcim + "\\" + folder.name + "\\*.JPG")) {
      const std::size_t dot = file.name.rfind('.');
      if (!file.isDirectory && IsDcfFileName(file.name.substr(0, dot))) ++count;
    }
  }
  return count;
}

// A picture counts as registered under its plain name or with one of the three prefixes; only a
// result of exactly 1 is a hit.
bool IsImageRegistered(catalogue::CLibraryCatalog& images, const std::string& name) {
  for (const char* prefix : {"", "RT_", "MT_", "LT_"})
    if (images.IsFileRegistered(prefix + name) == 1) return true;
  return false;
}

CUiThreadCalls::CUiThreadCalls() { MapMessage(kCallMessage, &CUiThreadCalls::OnCall); }

CUiThreadCalls::~CUiThreadCalls() {
  if (m_hWnd) DestroyWindow();
}

// Call this on the thread that is to execute the calls: its id is what Run compares with, and it
// must handle messages for a waiting caller to go on.
BOOL CUiThreadCalls::Create() {
  fw::RegisterWindowClass(kCallClass, 0);
  thread_ = GetCurrentThreadId();
  return CreateEx(0, kCallClass, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}

void CUiThreadCalls::Run(const std::function<void()>& call) {
  if (!m_hWnd || GetCurrentThreadId() == thread_) {
    call();
    return;
  }
  {
    // The lock is released before the message is sent, because OnCall takes it on the other thread
    // while this one waits; holding it would deadlock both.
    std::lock_guard<std::mutex> hold(lock_);
    pending_.push_back(&call);
  }
  // Sent: the caller waits until the window's thread has run it.
  ::SendMessage(m_hWnd, kCallMessage, 0, reinterpret_cast<LPARAM>(&call));
  std::lock_guard<std::mutex> hold(lock_);
  std::erase(pending_, &call);  // still there when the window was gone
}

LRESULT CUiThreadCalls::OnCall(WPARAM, LPARAM call) {
  const auto* run = reinterpret_cast<const std::function<void()>*>(call);
  {
    // A number from elsewhere is no call of ours.
    std::lock_guard<std::mutex> hold(lock_);
    // The pointer is only compared until it is found in the list, and removing it here keeps a
    // repeated message from running it twice.
    if (std::erase(pending_, run) == 0) return 0;
  }
  (*run)();
  return 0;
}

std::int32_t FilePhotoInCatalog(catalogue::CLibraryCatalog& images, const catalogue::CNewContentRequest& request,
                                const std::string& categoryName, std::int32_t* categoryId, std::string* categoryCaption) {
  if (request.files.empty()) return 0;
  const std::string& first = request.files.front();
  const std::size_t slash = first.rfind('\\');
  if (slash == std::string::npos) return 0;
  const std::string folder = first.substr(0, slash), fileName = first.substr(slash + 1);

  std::string driveName, folderName;
  int driveKind = 0;
  // An id of 0 or more is an existing category and is used as it is. -1 gives up, -2 has the drive
  // filed before the folder, and other negatives file only the folder.
  std::int32_t id = images.LocateFolder(folder, &driveName, &folderName, &driveKind);
  std::string name = folderName;
  if (id == -1) return 0;
  if (id < 0) {
    if (id == -2) {
      driveName = driveKind == MEDIATYPE_NETWORK ? "ネットワークドライブ" : DriveNameAt(request.start);
      if (images.AddDriveNode(folder, driveName) < 0) return 0;
    }
    id = AddFolderCategory(images, folder, driveName, categoryName, &name);
    if (id < 0) return 0;
  }
  catalogue::CCatalogContent content;
  content.title = request.title;
  content.fileName = fileName;
  content.fileCount = std::int32_t(request.files.size());
  content.thumbnailFolder = request.thumbnailFolder;
  content.start = request.start;
  content.end = request.end;
  content.channel = catalogue::As16(request.channel);
  catalogue::CCatalogContentText texts;
  texts.first = request.text1, texts.second = request.text2, texts.third = request.text3;
  const std::int32_t key = images.RegisterContent(request.files, content, texts, id);
  if (key < 0) return 0;
  // Filed in memory either way: a save that fails now is tried again with the next one.
  images.Save();
  if (categoryId) *categoryId = id;
  // Both outputs are written only on success; an empty name falls back to the one made from the
  // folder.
  if (categoryCaption) *categoryCaption = name.empty() ? CategoryNameOf(folder) : name;
  return key;
}

std::int32_t FileImportedPhotos(CLibraryView& view, const catalogue::CNewContentRequest& request,
                                const std::string& categoryName) {
  catalogue::CLibraryCatalog* images = view.GetCatalog(catalogue::kGenreImages);
  std::int32_t id = -1;
  std::string name;
  const std::int32_t key = images ? FilePhotoInCatalog(*images, request, categoryName, &id, &name) : 0;
  if (key <= 0) return 0;
  const std::string& first = request.files.front();
  const std::string fileName = first.substr(first.rfind('\\') + 1);
  catalogue::CCatalogContent back;
  // Without a thumbnail folder in the request, the one in the stored record is used.
  const std::string thumbs =
      !request.thumbnailFolder.empty() ? request.thumbnailFolder
                                       : (images->GetContent(key, &back, 1) ? back.thumbnailFolder : std::string());
  CLibraryCategoryWnd* category = view.GetCategoryWnd(catalogue::kGenreImages);
  CLibraryContentsWnd* contents = view.GetContentsWnd(catalogue::kGenreImages);
  if (!category || !contents) return key;
  // A category just created has no button yet, and it needs one before it can be selected below.
  if (category->IndexOfId(id) < 0) category->AddButton(UINT(id), name);
  int selected = -1;
  if (category->GetCheckedItem(&selected, nullptr) < 0) {
    category->SelectItem(id);
    selected = id;
  }
  // The contents window shows the checked category, so a picture filed in another one is left out
  // of it.
  if (selected == id) {
    catalogue::CLibraryContentInfo info;
    info.key = key;
    info.title = request.title;
    info.name = fileName;
    info.path = first;
    info.start = request.start;
    info.end = request.end;
    contents->AddEntry(info, thumbs);
  }
  return key;
}

void RebuildImageTree(CLibraryView& view) {
  catalogue::CLibraryCatalog* images = view.GetCatalog(catalogue::kGenreImages);
  CLibraryCategoryWnd* category = view.GetCategoryWnd(catalogue::kGenreImages);
  if (!images || !category) return;
  int selected = -1;
  // The checked id is read before the refill replaces the buttons; it stays -1 when none was
  // checked.
  category->GetCheckedItem(&selected, nullptr);
  category->FillFromCatalogue(images, TRUE);
  category->SelectItem(selected);  // the first when that one is gone
  if (view.GetSelectedGenre() == catalogue::kGenreImages) view.SendMessage(WM_LIBRARY_CATEGORY, 0, 0);
}

}  // namespace libactions
