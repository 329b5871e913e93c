// Every bitmap of a design: its name, size, what it shows and how it is drawn.
#pragma once

#include <string>
#include <vector>

namespace skingen {

enum class Kind {
  Button,  // a glossy button: label or symbol, one image per state
  Tab,     // a mode or tab button: wider, label under a symbol
  Digit,   // clock and timer digits and their separators
  Panel,   // a dark glossy panel, optionally titled
  Frame,   // frame pieces: corners, edges (which edges in `label`)
  Tile,    // a Fen screen tile with symbol and label
  Line,    // a thin rule or shadow
  Logo,
  Splash,
  Ring,
  Mark,  // a small symbol without a button body
  ColorDef,
};

enum class Glyph {
  None,
  Play,
  Pause,
  Stop,
  Record,
  FastForward,
  Rewind,
  Next,
  Prev,
  Up,
  Down,
  Left,
  Right,
  Eject,
  Speaker,
  Mute,
  Full,
  Restore,
  Close,
  Minimise,
  Maximise,
  Back,
  Panel,
  Pin,
  Gear,
  Mail,
  Globe,
  Music,
  Picture,
  Movie,
  Link,
  Disc,
  Tv,
  Clock,
  Help,
  Search,
  News,
  Sports,
  Train,
  Weather,
  Knob,
};

// The state of one image of a button.
enum class State { Single, Up, Down, Focus, Disabled, SecondUp, SecondFocus };

struct Item {
  std::string name;  // the bitmap name, with its state suffix
  int width, height;
  Kind kind;
  std::string label;  // UTF-8; for frames the piece ("TL", "T", ...)
  Glyph glyph;
  State state;
};

// Every bitmap of a design, in a stable order.
std::vector<Item> Catalog();

}  // namespace skingen
