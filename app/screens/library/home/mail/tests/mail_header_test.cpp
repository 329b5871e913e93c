// The header decoder against encoded words made by Python's email package, every JIS X 0208
// character against glibc's iconv, and the rules' edge cases.
#include <iconv.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/screens/library/home/mail/mail_header.h"
#include "app/screens/library/home/mail/mail_header_decoder.h"

namespace {

using home::CMailHeader;
using home::CMailHeaderDecoder;

// Two digits make one byte, so "82a0" gives 0x82 0xA0. An odd last digit is ignored, and std::stoi
// throws when it can read no digit from a pair.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// Comparing hex lets a failed check print byte values instead of raw CP932. The digits are lower
// case, so the expected columns of the fixtures must be too.
std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a signed 0x82 would shift to a negative index into digits.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::vector<std::vector<std::string>> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(MAIL_TEST_DATA) + "/" + name);
  // ASSERT_TRUE needs a void function, so a missing file is only recorded here and an empty table
  // is returned; the row counts checked by callers then end their tests.
  EXPECT_TRUE(in) << name;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    // Empty fields in the middle of a row are kept, but nothing follows a trailing tab: "a\tb\t"
    // gives two fields, not three.
    for (std::string f; std::getline(s, f, '\t');) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

// Takes a copy because DecodeText rewrites its argument in place; the caller's field stays as
// parsed.
std::string Decoded(std::string text) {
  CMailHeaderDecoder::DecodeText(text);
  return text;
}

// Columns are the case name, the raw header, the expected subject and the expected sender, the
// last three in hex. Each header takes the reader's own path: fields are split off first, then
// decoded.
TEST(MailHeaderDecoder, DecodesWordsMadeByPythonsEmailPackage) {
  auto rows = ReadFixture("encoded_words.txt");
  ASSERT_GE(rows.size(), 10u);
  for (const auto& row : rows) {
    // Ends the test before row[3] could be read from a short row.
    ASSERT_EQ(row.size(), 4u);
    CMailHeader mail;
    mail.header = FromHex(row[1]);
    mail.ParseFields();
    EXPECT_EQ(ToHex(Decoded(mail.subject)), row[2]) << row[0];
    EXPECT_EQ(ToHex(Decoded(mail.sender)), row[3]) << row[0];
  }
}

TEST(MailHeaderDecoder, HalfWidthKatakanaAsPythonReadsIt) {
  auto rows = ReadFixture("katakana.txt");
  // An exact count makes a fixture that lost or gained rows fail, not just pass with fewer checks.
  ASSERT_EQ(rows.size(), 89u);
  for (const auto& row : rows) {
    EXPECT_EQ(ToHex(CMailHeaderDecoder::ConvertJis(FromHex(row[0]))), row[1]) << row[0];
  }
}

// Walks all 94 x 94 cells of the two-byte grid and takes iconv's answer as the expected one, which
// checks the arithmetic of AppendShiftJis across its row and lead-byte boundaries.
TEST(MailHeaderDecoder, EveryJisX0208CharacterMatchesIconv) {
  iconv_t cd = iconv_open("SHIFT_JIS", "ISO-2022-JP");
  ASSERT_NE(cd, (iconv_t)-1);
  int compared = 0;
  for (int hi = 0x21; hi <= 0x7E; ++hi) {
    for (int lo = 0x21; lo <= 0x7E; ++lo) {
      // For 0x24 0x4A both sides give 82 C8: the row is even, so the trail is 0x4A + 126, and the
      // lead is 113 + 17. The closing escape returns to single bytes and adds no output.
      std::string jis = std::string("\x1b$B") + char(hi) + char(lo) + "\x1b(B";
      char out[16];
      char* in = jis.data();
      size_t inLeft = jis.size();
      char* outPtr = out;
      size_t outLeft = sizeof out;
      // Null arguments reset the descriptor to its initial shift state; otherwise a rejected pair
      // could leave it in kanji mode for the next cell.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == (size_t)-1) continue;  // unassigned
      // iconv moved outPtr past the bytes it wrote, so the difference is their number.
      std::string expected(out, outPtr - out);
      ASSERT_EQ(ToHex(CMailHeaderDecoder::ConvertJis(jis)), ToHex(expected)) << std::hex << hi << " " << lo;
      ++compared;
    }
  }
  iconv_close(cd);
  // Without this floor, an iconv that rejected every pair would let the loop pass with nothing
  // compared.
  EXPECT_GE(compared, 6879);  // every character of JIS X 0208
}

// Both strings are built from literals and so end at the first zero byte; a zero in the data has
// to be brought in encoded, as the Base64 cases do.
struct Case {
  const char* name;
  std::string in;
  std::string out;
};

TEST(MailHeaderDecoder, EdgeCases) {
  // In the Q word starting with "=", the "?=" right after the Q is not the end. Stopping there
  // would leave "E3=81=82?=b" in the text, where only "b" may remain.
  const Case cases[] = {
      {"iso-2022-jp word", "=?ISO-2022-JP?B?GyRCJEokcxsoQg==?=", "\x82\xC8\x82\xF1"},
      {"utf-8 word, lower case", "=?utf-8?b?44GC?=", "\x82\xA0"},
      {"iso-8859-1 word dropped", "a=?ISO-8859-1?B?w6k=?=b", "ab"},
      {"Q word dropped", "a=?UTF-8?Q?abc?=b", "ab"},
      {"Q word starting with = dropped", "a=?UTF-8?Q?=E3=81=82?=b", "ab"},
      {"no closing pair", "Re: =?SHIFT_JIS?B?", "Re: SHIFT_JIS?B?"},
      {"no word at all", "Re: plain", "Re: plain"},
      {"blank between words kept", "=?utf-8?b?44GC?= =?utf-8?b?44GE?=", "\x82\xA0 \x82\xA2"},
      {"adjacent words", "=?utf-8?b?44GC?==?utf-8?b?44GE?=", "\x82\xA0\x82\xA2"},
      {"shift_jis taken as it is", "=?Shift_JIS?B?gqA=?=", "\x82\xA0"},
      {"iso-2022-jp3 uses the jis conversion", "=?ISO-2022-JP3?B?GyRCJEokcxsoQg==?=", "\x82\xC8\x82\xF1"},
      {"encoding other than B", "=?UTF-8?X?44GC?=", ""},
      {"empty word",
       "=?UTF-8?B?"
       "?=x",
       "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(Decoded(c.in)), ToHex(c.out)) << c.name;
}

TEST(MailHeaderDecoder, JisConversionCases) {
  // A hex escape swallows every hex digit after it, so literals are split before text such as "1"
  // or "ab". In the voiced case 0x36 maps to 0x252B and the mark adds 1, giving 0x252C or 83 4B;
  // the semi-voiced mark adds 2. After ESC K the K itself is the first half of a kanji, 0x4B24.
  const Case cases[] = {
      {"half-width voiced", "\x1b(I\x36\x5E\x1b(B", "\x83\x4B"},                        // ｶﾞ -> ガ
      {"half-width semi-voiced", "\x1b(I\x4A\x5F", "\x83\x70"},                         // ﾊﾟ -> パ
      {"half-width run stays half-width", "\x1b(I\x31\x32\x1b(B", "\x83\x41\x83\x43"},  // アイ
      {"mark that does not apply is its own character", "\x1b(I\x31\x5E", "\x83\x41\x81\x4A"},
      {"0x0F shifts to katakana, 0x0E back", "\x0F\x31\x0E\x31",
       "\x83\x41"
       "1"},
      {"katakana byte above the table", "\x1b(I\x60", "?"},
      {"jis x 0212 pair is one ?", "\x1b$(D\x30\x21\x30\x22\x1b(Bz", "??z"},
      {"odd byte at the end of kanji", "\x1b$B\x24\x4A\x24", "\x82\xC8"},
      {"kanji after ESC $ ( B", "\x1b$(B\x24\x4A", "\x82\xC8"},
      {"roman after ESC ( J", "\x1b$B\x24\x4A\x1b(Jab",
       "\x82\xC8"
       "ab"},
      {"ESC H and ESC K read H and K as text", "\x1bHx\x1bK\x24", "Hx\x96\x43"},
      {"unknown escape is kept",
       "\x1b"
       "Zq",
       "\x1b"
       "Zq"},
      {"escape at the very end", "ab\x1b", "ab\x1b"},
      {"escape cut short", "\x1b$", "\x1b$"},
      {"raw 8-bit byte", "\x82\xA0", "\x82\xA0"},
      {"delete and controls", "\x7F\t", "\x7F\t"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHex(CMailHeaderDecoder::ConvertJis(c.in)), ToHex(c.out)) << c.name;
  }
}

TEST(MailHeaderDecoder, Utf8ConversionCases) {
  // E3 81 82 combines to 0x3042, which is 82 A0 in CP932. A sequence cut off at the end yields
  // nothing, while a complete one without a CP932 character yields a single "?".
  const Case cases[] = {
      {"ascii", "Re:", "Re:"},
      {"two bytes", "\xC3\xA9x", "?x"},             // é has no CP932 place
      {"greek two bytes", "\xCE\xB1", "\x83\xBF"},  // α
      {"three bytes", "\xE3\x81\x82", "\x82\xA0"},
      {"lead byte cut at the end", "a\xE3\x81", "a"},
      {"two-byte lead at the end", "a\xC3", "a"},
      {"stray continuation bytes",
       "\x80\xBF"
       "b",
       "b"},
      {"four bytes give one ?", "\xF0\x9F\x98\x80!", "?!"},
      {"four bytes cut short", "\xF0\x9F\x98", ""},
      {"surrogate half", "\xED\xA0\x80", "?"},
      {"over-long zero is dropped",
       "a\xC0\x80"
       "b",
       "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHex(CMailHeaderDecoder::ConvertUtf8(c.in)), ToHex(c.out)) << c.name;
  }
}

TEST(MailHeaderDecoder, Base64Cases) {
  // "YQ==" decodes to 61 00 00, since "=" counts as value 0, and the cut at the first zero leaves
  // "a". "YQBi" holds a real zero before its "b" and is cut the same way.
  const Case cases[] = {
      {"plain", "YWJj", "abc"},
      {"padding ends the text", "YQ==", "a"},
      {"outside the alphabet skipped", "Y W\r\nJ*j", "abc"},
      {"short final group ignored", "YWJjZA", "abc"},
      {"zero inside ends the text", "YQBi", "a"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CMailHeaderDecoder::DecodeBase64(c.in), c.out) << c.name;
  }
}

// Every prefix of real and hostile inputs, each in a buffer of exactly its length, so that
// AddressSanitizer reports any read past the end.
TEST(MailHeaderDecoder, TruncatedInputsStayInsideTheirBuffers) {
  // The results are ignored: this test fails through the sanitizer or a crash, not through a wrong
  // text.
  std::vector<std::string> inputs = {"\x1b$B\x24\x4A\x24\x73\x1b(B", "\x1b(I\x36\x5E\x4A\x5F\x1b(B", "\x1b$(D\x30\x21",
                                     "\xE3\x81\x82\xC3\xA9\xF0\x9F\x98\x80",
                                     "=?utf-8?b?44GC?= =?ISO-2022-JP?B?GyRCJEokcxsoQg==?="};
  for (const auto& row : ReadFixture("encoded_words.txt")) inputs.push_back(FromHex(row[1]));
  for (const auto& input : inputs) {
    // Runs from the empty prefix to the whole input, so escapes, kanji pairs and UTF-8 sequences
    // are each cut at every byte.
    for (std::size_t n = 0; n <= input.size(); ++n) {
      // A std::string would keep a terminating zero behind the text and hide an overrun by one
      // byte; this heap block has none.
      std::unique_ptr<char[]> exact(new char[n ? n : 1]);
      std::copy(input.data(), input.data() + n, exact.get());
      std::string_view view(exact.get(), n);
      CMailHeaderDecoder::ConvertJis(view);
      CMailHeaderDecoder::ConvertUtf8(view);
      CMailHeaderDecoder::DecodeBase64(view);
      std::string text(view);
      CMailHeaderDecoder::DecodeText(text);
      CMailHeader mail;
      mail.header = std::string(view);
      mail.ParseFields();
    }
  }
}

TEST(MailHeader, ParseFieldsCases) {
  // The expected sender comes before the expected subject, whatever their order in the header.
  struct FieldCase {
    const char* name;
    std::string header, sender, subject;
  } cases[] = {
      {"both fields", "From: a@b\r\nSubject: Hi", "a@b", "Hi"},
      {"names without case", "FROM: a@b\r\nsubject: Hi\r\n", "a@b", "Hi"},
      {"blank after the colon required", "From:a@b\r\nSubject:Hi\r\n", "", ""},
      {"continuation joined without its first blank", "Subject: Hello\r\n\tWorld\r\n", "", "HelloWorld"},
      {"several continuation lines", "Subject: a\r\n b\r\n  c\r\nX: y", "", "ab c"},
      {"a later line replaces an earlier one", "Subject: one\r\nSubject: two\r\nFrom: f", "f", "two"},
      {"stops once both are found", "From: f\r\nSubject: one\r\nSubject: two", "f", "one"},
      {"header starting with an empty line", "\r\nFrom: f\r\nSubject: s", "", ""},
      {"empty", "", "", ""},
  };
  // A repeated field overwrites the earlier one only while the other is still empty: "two" wins
  // when From comes last, "one" when From came first.
  for (const auto& c : cases) {
    // Each case needs a new object, because ParseFields leaves fields it does not find untouched
    // and stops once both are filled.
    CMailHeader mail;
    mail.header = c.header;
    mail.ParseFields();
    EXPECT_EQ(mail.sender, c.sender) << c.name;
    EXPECT_EQ(mail.subject, c.subject) << c.name;
  }
}

TEST(MailHeader, UnstuffBodyCases) {
  // The first line has no "\r\n" before it and is handled apart from the scan. With neighbours,
  // the "\r\n" after the first ".." also opens the match for the second, so both lose a dot.
  const Case cases[] = {
      {"first line", "..\r\nx", ".\r\nx"},
      {"inner line", "a\r\n..\r\nb", "a\r\n.\r\nb"},
      {"neighbouring lines", "a\r\n..\r\n..\r\nb", "a\r\n.\r\n.\r\nb"},
      {"longer dotted lines stay", "a\r\n..x\r\n", "a\r\n..x\r\n"},
  };
  for (const auto& c : cases) {
    CMailHeader mail;
    mail.body = c.in;
    mail.UnstuffBody();
    EXPECT_EQ(mail.body, c.out) << c.name;
  }
}

}  // namespace
