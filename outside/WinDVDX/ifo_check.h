// The information files of a DVD-Video disc (VIDEO_TS.IFO, VTS_nn_0.IFO and their .BUP
// copies) checked before the disc goes to the navigation library, which trusts the counts
// and offsets in them: every table must lie inside its file, every count must fit the
// table that holds it, and every title must point at a title set, title and chapters that
// exist. A disc that fails is not played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace windvdx {

// What one title of the disc's title table asks of its title set.
struct TitleEntry {
  int titleSet = 0;   // 1..99
  int setTitle = 0;   // the title's number inside its title set
  int chapters = 0;
};

// What an information file offers to the others.
struct InfoSummary {
  bool isManager = false;             // VIDEO_TS (true) or a title set
  int titleSets = 0;                  // the manager's count of title sets
  std::vector<TitleEntry> titles;     // the manager's title table
  std::vector<int> chaptersPerTitle;  // a title set's chapters of each of its titles
};

// Checks one information file's bytes; the problem in plain words, or empty when sound.
std::string CheckInfoFile(const std::uint8_t* data, std::size_t size, InfoSummary* summary = nullptr);

// Checks the information files of a VIDEO_TS folder and how they fit together; the first
// problem as "<file>: <problem>", or empty when the disc may be opened.
std::string CheckVideoTs(const std::string& videoTsFolder);

}  // namespace windvdx
