// One entry per parser of outside data, shared by the libFuzzer targets and the corpus
// replay of the ordinary tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace guide::fuzz {

int Decoder(const std::uint8_t* data, std::size_t size);
int TimeTable(const std::uint8_t* data, std::size_t size);
int Genres(const std::uint8_t* data, std::size_t size);
int ProgrammeFile(const std::uint8_t* data, std::size_t size);
int DetailFile(const std::uint8_t* data, std::size_t size);
int ChannelText(const std::uint8_t* data, std::size_t size);
int ChannelTable(const std::uint8_t* data, std::size_t size);

}  // namespace guide::fuzz
