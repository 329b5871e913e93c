// What the designs' faces say: the condition pickers' mode buttons and the panels behind
// their fields name the condition each mode makes, as the condition list names it.
#include "skin/generator/catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CatalogTest, ModeButtonsAndPanelsNameTheirConditions) {
  struct Mode {
    const char* stem;
    const char* label;
  } modes[] = {
      {"MODE_T_", "文字多重"},    // the teletext mark
      {"MODE_K_", "出演者"},      // a performer, chosen from the guide's words
      {"MODE_W_", "キーワード"},  // a free keyword, typed
      {"MODE_G_", "ジャンル"},
  };
  for (const Mode& m : modes) {
    int faces = 0;
    for (const skingen::Item& it : skingen::Catalog()) {
      if (it.name.rfind(m.stem, 0) != 0) continue;
      ++faces;
      EXPECT_EQ(it.label, m.label) << it.name;
    }
    EXPECT_GE(faces, 6) << m.stem;  // every state of the button (and the panel)
  }
}

}  // namespace
