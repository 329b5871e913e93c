// MIME encoded words ("=?charset?B?...?=") of mail headers to CP932 text. Base64 words in
// ISO-2022-JP, ISO-2022-JP3, SHIFT_JIS and UTF-8 are decoded; any other word is dropped.
#pragma once

#include <string>
#include <string_view>

namespace home {

class CMailHeaderDecoder {
 public:
  // Replaces `text` by its decoded form.
  static void DecodeText(std::string& text);

  // The steps of a word, each bounded by its input's length.
  // Base64 to bytes, cut at the first zero byte (padding yields zeros). Characters outside
  // the alphabet are skipped; a final group of fewer than four characters is ignored.
  static std::string DecodeBase64(std::string_view text);
  // UTF-8 to CP932; a character CP932 lacks becomes "?".
  static std::string ConvertUtf8(std::string_view bytes);
  // ISO-2022-JP (with JIS X 0201 katakana) to CP932.
  static std::string ConvertJis(std::string_view bytes);
};

}  // namespace home
