// Stand-ins the home screen's tests share: a seeded generator, an item that counts its
// openings and a music player that logs what it is asked.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "app/screens/library/home/items/fen_item.h"
#include "app/screens/library/home/mosaic/mosaic_layout.h"
#include "app/screens/library/home/panel/fen_music.h"

namespace home::testing {

class SeededRandom : public FenRandom {
 public:
  explicit SeededRandom(unsigned seed) : engine_(seed) {}
  int Uniform(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

class CountingItem : public CFenItem {
 public:
  explicit CountingItem(std::string caption) { m_Caption = std::move(caption); }
  void Open() override { ++opened; }
  int opened = 0;
};

class LoggingMusic : public IFenMusic {
 public:
  explicit LoggingMusic(std::vector<std::string>* log) : log_(log) {}
  int SelectFolder(const std::string& folder, int index) override {
    log_->push_back("select " + folder + " " + std::to_string(index));
    return 1;
  }
  void PlayNext() override { log_->push_back("play"); }
  void Stop() override { log_->push_back("stop"); }
  void Pause() override { log_->push_back("pause"); }
  void Resume() override { log_->push_back("resume"); }
  int IsMuted() override { return muted; }
  void SetMute(int mute) override { muted = mute; }
  int muted = 0;

 private:
  std::vector<std::string>* log_;
};

}  // namespace home::testing
