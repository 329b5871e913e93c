/*
 * Turns open catalogues and the links file into the home screen's item lists. Each content's
 * record is copied into a CLibItemInfo, wrapped in an item that loads its picture at once, and
 * handed to the list in its genre's slot. Links take a similar path through a local collection,
 * and the returned table owns the lists.
 */
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/link_collection.h"
#include "app/screens/library/home/items/fen_item.h"
#include "app/screens/library/views/thumbnail_cache.h"
#include "platform/fs/paths.h"

namespace home {

FenItemTable BuildFenItemLists(const std::function<catalogue::CLibraryCatalog*(int genre)>& catalog, HWND mainWindow) {
  FenItemTable table(kFenListSlots);
  for (int genre = 1; genre <= 4; ++genre) {
    // Calling an empty std::function throws, so an empty `catalog` counts as null for each genre.
    catalogue::CLibraryCatalog* c = catalog ? catalog(genre) : nullptr;
    if (!c) continue;
    for (const catalogue::CCatalogContent& content : c->Contents()) {
      CLibItemInfo info;
      info.genre = genre;
      info.key = content.key;
      info.title = content.title;
      info.unwatched = content.unwatched;
      info.expiryDays = content.expiryDays;
      info.channel = content.channel;
      const std::vector<catalogue::CCatalogFileLocation> files = c->GetContentFiles(content.key);
      // A content without files still gets an item, its paths left empty; with several files, the
      // first stands for it.
      if (!files.empty()) {
        info.fileFolder = files.front().folder;
        info.filePath = plat::fs::JoinPath(files.front().folder, files.front().fileName);
      }
      // Pictures show themselves; the other genres the library's thumbnail (made when the
      // library has not made it yet), or their caption alone when they have no picture.
      if (genre == 3) info.thumbnailPath = info.filePath;
      else if (!files.empty() && !content.thumbnailFolder.empty())
        info.thumbnailPath = libview::CacheFilePath(content.thumbnailFolder, files.front().fileName, content.key);
      // Genre 1 goes to slot 0, genre 4 to slot 3; the list is made at the first content.
      auto& list = table[std::size_t(genre - 1)];
      if (!list) list = std::make_unique<CFenItemList>(genre);
      auto item = std::make_unique<CFenContentItem>(info, mainWindow);
      item->LoadThumbnail();
      list->AddItem(std::move(item));
    }
  }
  if (settings::IsLinkSupported()) {
    catalogue::CLinkCollection links;
    links.InitFolders();
    std::string folder;
    if (settings::GetUserDataFolder(folder)) links.Load(plat::fs::JoinPath(folder, "FenLinks.dat"));
    // The program folder's file is read only when the user's gave no links, so the two are never
    // merged.
    if (links.GetCount() == 0 && settings::GetProgramFolder(folder)) links.Load(plat::fs::JoinPath(folder, "FenLinks.dat"));
    catalogue::CLinkCollection::Position at;
    auto list = std::make_unique<CFenItemList>(-1);
    for (catalogue::CLinkItem* link = links.GetFirstItem(&at); link; link = links.GetNextItem(&at)) {
      auto item = std::make_unique<CLinkItem>(link->caption, link->ResolveTarget(), link->image);
      item->LoadPicture();
      list->AddItem(std::move(item));
    }
    if (list->GetCount() > 0) table[4] = std::move(list);
  }
  return table;
}

}  // namespace home
