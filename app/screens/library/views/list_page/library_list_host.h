// What the library's list page asks of the program: whether a content can be played to the
// TV output, which decides whether the page has its TV-out button.
#pragma once

class CLibraryListHost {
 public:
  virtual ~CLibraryListHost() = default;
  // The content frame has its library view and the video view offers the TV output.
  virtual bool IsTvOutAvailable() const = 0;
};
