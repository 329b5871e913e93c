// The list page's host in tests: answers what the test sets and counts the questions.
#pragma once

#include "app/screens/library/views/list_page/library_list_host.h"

namespace libview::testing {

class FakeLibraryListHost : public CLibraryListHost {
 public:
  bool IsTvOutAvailable() const override {
    ++asked;
    return tvOut;
  }
  bool tvOut = false;
  mutable int asked = 0;
};

}  // namespace libview::testing
