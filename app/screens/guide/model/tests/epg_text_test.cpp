#include <gtest/gtest.h>

#include <string>

#include "app/screens/guide/model/epg_text.h"
#include "platform/base/text.h"

namespace {

// The build's converter must give exactly what the platform codec gives, for every
// double-byte code (assigned, unassigned, with a trail byte that is ASCII or zero) and
// every single byte.
TEST(EpgText, AgreesWithThePlatformCodecOnEveryUnit) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, char(b));
    ASSERT_EQ(guide::EpgCp932ToUtf8(one), plat::Cp932ToUtf8(one)) << "byte " << b;
    if (!plat::IsCp932LeadByte(static_cast<unsigned char>(b))) continue;
    for (int t = 0; t < 256; ++t) {
      const std::string two{char(b), char(t)};
      // Twice: the first call fills the table, the second reads it.
      ASSERT_EQ(guide::EpgCp932ToUtf8(two), plat::Cp932ToUtf8(two)) << "code " << b << "," << t;
      ASSERT_EQ(guide::EpgCp932ToUtf8(two), plat::Cp932ToUtf8(two)) << "code " << b << "," << t;
    }
  }
}

TEST(EpgText, MixedTexts) {
  const std::string cases[] = {
      "",
      "plain ASCII only",
      plat::Utf8ToCp932("ニュース7 天気＆交通"),
      plat::Utf8ToCp932("ｶﾀｶﾅ半角と全角カタカナ") + "\x81",  // a lead byte cut off at the end
      "A\x82"
      "1B",  // a bad pair whose trail is ASCII
      "\x80\xA0\xFD\xFE\xFF"
      "end",
      plat::Utf8ToCp932("①髙﨑～−"),
      std::string("zero\0inside", 11),
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guide::EpgCp932ToUtf8(c), plat::Cp932ToUtf8(c)) << c;
    std::string out = "prefix:";
    guide::AppendEpgCp932ToUtf8(out, c);
    EXPECT_EQ(out, "prefix:" + plat::Cp932ToUtf8(c));
  }
}

}  // namespace
