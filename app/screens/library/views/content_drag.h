// Dragging a content's item from the contents grid onto a category button of the same genre.
// The library view hands its mouse messages here: a press on an item captures the mouse, a
// move beyond the click rectangle starts the drag (the item's picture follows the pointer),
// and a release over a category button asks for the move; a release that never left the
// rectangle is a click on the item.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/controls/image_list.h"
#include "platform/framework/wnd.h"

class CLibraryCategoryWnd;
class CLibraryContentsWnd;

namespace libview {

// Half the side of the rectangle around the press that a click stays in.
constexpr int kDragSlop = 5;
// Whether `now` has left the click rectangle around `press`.
bool LeavesClickRect(CPoint press, CPoint now);

}  // namespace libview

class CContentDrag {
 public:
  enum State { kIdle, kPressed, kDragging };
  // The move a drop asks for: destination and source category ids, the content's key.
  using Drop = std::function<void(int destination, int source, std::int32_t key)>;

  ~CContentDrag();

  // `at` in the view's client coordinates. A press on an item of `contents` captures the
  // mouse for `view`; answers whether it did.
  bool Press(CWnd& view, CLibraryContentsWnd* contents, CPoint at);
  void Move(CWnd& view, CLibraryCategoryWnd* category, CPoint at);
  // Over a category button while dragging: the normal cursor, elsewhere the no-drop one.
  // False when not dragging (the default cursor then).
  bool SetCursor(CWnd& view, CLibraryCategoryWnd* category);
  void Release(CWnd& view, CLibraryCategoryWnd* category, CPoint at, const Drop& drop);
  // The capture went elsewhere: the drag ends without a drop.
  void Cancel();
  State GetState() const { return m_State; }

 private:
  // The category button under a view point, 0 for none.
  static int CategoryAt(CWnd& view, CLibraryCategoryWnd* category, CPoint at);
  void EndPicture();

  State m_State = kIdle;
  bool m_Busy = false;
  CPoint m_Press;
  CPoint m_Grab;  // the press in the item's coordinates
  HWND m_Item = nullptr;
  std::int32_t m_Key = -1;
  HIMAGELIST m_Picture = nullptr;
};
