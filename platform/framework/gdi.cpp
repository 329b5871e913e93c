/*
 * Frees and replaces the handles held by the drawing-object and image-list wrappers; a move
 * empties its source, whose destructor then has nothing to free.
 */
#include "platform/framework/gdi.h"

CGdiObject& CGdiObject::operator=(CGdiObject&& o) noexcept {
  if (this != &o) {
    DeleteObject();
    m_hObject = std::exchange(o.m_hObject, nullptr);
  }
  return *this;
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
  // Attaching the handle already held stops here, since the next step would free the very object
  // being kept.
  if (handle == m_hObject) return handle != nullptr;
  DeleteObject();
  m_hObject = handle;
  return handle != nullptr;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Still selected: the handle stays, so the owner can deselect and free it later.
  if (!::DeleteObject(m_hObject)) return FALSE;
  m_hObject = nullptr;
  return TRUE;
}

CImageList& CImageList::operator=(CImageList&& o) noexcept {
  if (this != &o) {
    DeleteImageList();
    m_hImageList = std::exchange(o.m_hImageList, nullptr);
  }
  return *this;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // The member is cleared before the call, so this object ends up empty even if the destroy fails.
  return ImageList_Destroy(std::exchange(m_hImageList, nullptr));
}
