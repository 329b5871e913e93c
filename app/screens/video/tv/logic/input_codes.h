// The code of a TV source: a tuner channel's number, or an outside input: the kind in the
// high word (4 composite, 5 S-video), the input's number in the low word; and the inputs'
// names as the channel list and the reservations show them.
#pragma once

namespace video {

inline constexpr int kCompositeKind = 4;  // high word of a composite input's code
inline constexpr int kSVideoKind = 5;     // high word of an S-video input's code
inline constexpr const char* kCompositeName = "コンポジット入力";
inline constexpr const char* kSVideoName = "S端子入力";

}  // namespace video
