/*
 * Fills two windows from a links collection: a strip with one button per category, and a grid with
 * the links of one category. Ids and keys come from counters that go on growing across refills,
 * and a map leads from each back to the collection. The grid fills in two steps: StartLoad stores
 * what to show and sets a timer, and the tick adds the entries. The maps hold plain indexes and
 * pointers into the collection, so they hold good only while its categories and links stay in
 * place.
 */
#include "app/screens/library/views/link_windows.h"

#include <cstdint>
#include <vector>

#include "app/common/settings/settings_readers.h"
#include "platform/controls/icon.h"
#include "platform/fs/paths.h"

int CLinkCategoryWnd::FillFromLinks(const catalogue::CLinkCollection* links, BOOL reset) {
  if (reset) {
    Clear();
    m_Index.clear();
    m_LinksFilled = FALSE;
  }
  // A null collection leaves m_LinksFilled down, so a later call that brings one still fills the
  // strip.
  if (m_LinksFilled || !links) return GetCount();
  for (int i = 0; i < links->GetCount(); ++i) {
    const int id = ++m_LastId;
    if (!AddButton(id, links->GetCategory(i)->name)) break;
    m_Index[id] = i;
  }
  m_LinksFilled = TRUE;
  return GetCount();
}

int CLinkCategoryWnd::CategoryIndex(int id) const {
  const auto it = m_Index.find(id);
  return it == m_Index.end() ? -1 : it->second;
}

BOOL CLinkCategoryWnd::RenameItem(catalogue::CLinkCollection* links, int id, const std::string& name) {
  const int index = CategoryIndex(id), button = IndexOfId(id);
  catalogue::CLinkCategory* category = links ? links->GetCategory(index) : nullptr;
  if (name.empty() || !category || button < 0) return FALSE;
  // The category itself is skipped, so giving it its present name again succeeds. The comparison
  // is exact: "News" and "news" can stand side by side.
  for (int i = 0; i < links->GetCount(); ++i)
    if (i != index && links->GetCategory(i)->name == name) {
      m_Tell(kNameTaken);
      return FALSE;
    }
  category->name = name;
  Button(button)->SetWindowText(name);
  Button(button)->Invalidate(FALSE);
  return TRUE;
}

void CLinkContentsWnd::StartLoad(catalogue::CLinkCollection* links, int categoryIndex, BOOL reset) {
  if (reset) {
    Clear();
    m_ByKey.clear();
  }
  m_Links = links;
  m_Category = categoryIndex;
  if (m_hWnd) SetTimer(kLinkTimer, 1);
}

void CLinkContentsWnd::OnTimer(UINT_PTR id) {
  if (id != kLinkTimer) {
    CLibraryContentsWnd::OnTimer(id);
    return;
  }
  KillTimer(kLinkTimer);
  const catalogue::CLinkCategory* category = m_Links ? m_Links->GetCategory(m_Category) : nullptr;
  // Entries still there mean StartLoad came without reset, and the links are not added a second
  // time.
  if (!category || GetCount() > 0) return;
  for (const auto& link : category->items) {
    catalogue::CLibraryContentInfo info;
    info.key = m_NextKey++;
    info.title = link->caption;
    info.name = link->target;
    info.path = PictureFile(link->image);  // the picture the thumbnail is made of
    m_ByKey[info.key] = link.get();
    AddEntry(info, "");
  }
  if (GetSelectedIndex() < 0 && GetCount() > 0) SelectIndex(0);
}

std::string CLinkContentsWnd::PictureFile(const std::string& image) {
  std::string program;
  // An empty path stays empty, since joining it would name the program folder itself.
  if (image.empty() || plat::fs::IsAbsoluteSystemPath(image) || !settings::GetProgramFolder(program)) return image;
  return plat::fs::JoinPath(program, image);
}

BOOL CLinkContentsWnd::RefreshEntry(const catalogue::CLibraryContentInfo& info) {
  catalogue::CLibraryContentInfo shown = info;
  shown.path = PictureFile(info.path);
  if (!ReplaceEntry(shown)) return FALSE;
  AskThumbnail(shown, "", true);
  return TRUE;
}

libview::Thumbnail CLinkContentsWnd::IconThumbnail() {
  const HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
  if (!icon || icon->pixels.empty()) return {};
  // The icon's see-through parts show the white below.
  const gfx::Canvas& c = icon->pixels;
  std::vector<std::uint32_t> onWhite(std::size_t(c.width()) * c.height());
  for (std::size_t i = 0; i < onWhite.size(); ++i) {
    const std::uint32_t p = c.data()[i], a = p >> 24;
    std::uint32_t mixed = 0xFF000000u;
    // Each colour is weighted by alpha against 255: black at alpha 128 gives 255 * 127 / 255 =
    // 127, and any colour at alpha 0 gives 255.
    for (int shift : {0, 8, 16}) mixed |= ((((p >> shift) & 0xFF) * a + 0xFF * (0xFF - a)) / 0xFF) << shift;
    onWhite[i] = mixed;
  }
  return libview::FitOnWhite(onWhite.data(), c.width(), c.height());
}

bool CLinkContentsWnd::FallbackThumbnail(libview::Thumbnail* out) {
  *out = IconThumbnail();
  return !out->empty();
}

catalogue::CLinkItem* CLinkContentsWnd::LinkOf(std::int32_t key) const {
  const auto it = m_ByKey.find(key);
  return it == m_ByKey.end() ? nullptr : it->second;
}
