// The fuzz corpora of the mail parsers, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "app/screens/library/home/mail/fuzz/mail_fuzz_entries.h"
#include "platform/testing/corpus_replay.h"

namespace {

TEST(MailFuzzCorpus, EveryInputIsRead) {
  const std::string corpus = MAIL_FUZZ_CORPUS;
  EXPECT_GT(plat::testing::ReplayCorpus(corpus + "/mail_header", home::fuzz::MailHeader), 0);
  EXPECT_GT(plat::testing::ReplayCorpus(corpus + "/pop3_reply", home::fuzz::Pop3Reply), 0);
}

}  // namespace
