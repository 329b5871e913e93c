// A view without scroll bars that follows another view's scrolling: in vertical-follower
// mode an update with hint 0 scrolls it to (0, position), in horizontal-follower mode hint 1
// to (position, 0). Its child windows move with its content.
#pragma once

#include "platform/framework/doc_view.h"

namespace guideview {

class CNoScrollView : public CScrollView {
 public:
  static constexpr int kVerticalFollower = 0, kHorizontalFollower = 1;

  // Scroll sizes 100 x 100; the view takes no input of its own.
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  // Scrolls to `p`, moving the child windows with the content.
  void ScrollTo(POINT p);
  int m_Follower = kVerticalFollower;
};

}  // namespace guideview
