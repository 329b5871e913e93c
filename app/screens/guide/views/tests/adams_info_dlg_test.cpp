// The data-service information dialog: the service text of a real sample folder, the first
// ".mtt" by name, and the document the machine names opened only as a document.
#include "app/screens/guide/views/adams_info_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/screens/guide/model/epg_folders.h"
#include "app/screens/guide/views/guide_templates.h"
#include "app/screens/guide/views/tests/guide_fixture.h"
#include "app/common/kit/popups/tests/box_answer.h"
#include "platform/base/text.h"
#include "platform/registry/registry.h"
#include "tools/epggen/epg_writer.h"
#include "tools/epggen/sample_folder.h"

namespace {

using namespace guideview;

class AdamsTest : public guidetest::GuideViewTest {
 protected:
  void WriteEncoded(const std::string& name, const std::string& utf8) {
    std::ofstream out(path("EPG") + "/" + name, std::ios::binary);
    const std::string bytes = epggen::EncodeEpgFile(plat::Utf8ToCp932(utf8), 5, true, true);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  void SetDocument(const std::string& value) {
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, kAdamsKey, kAdamsValue, value), ERROR_SUCCESS);
  }
};

TEST_F(AdamsTest, TheServiceTextOfTheSampleFolder) {
  BuildSample(2024, 5, 1, 1, 1);
  const auto text = ReadServiceText(guide::GetEpgDataFolder());
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "番組表データサービス\r\n毎日 4:00 に更新されます。\r\n");

  MakeFrame(400, 300);
  struct Shown : CAdamsInfoDlg {
    using CAdamsInfoDlg::CAdamsInfoDlg;
    BOOL OnInitDialog() override {
      CAdamsInfoDlg::OnInitDialog();
      text = GetDlgItemText(kAdamsTextId);
      EndDialog(IDOK);
      return TRUE;
    }
    std::string text;
  } dlg(frame_);
  dlg.DoModal();
  EXPECT_EQ(dlg.text, *text);
}

// The listing has no order: of two files the first by name is shown, whatever was written first.
TEST_F(AdamsTest, TheFirstFileByNameAndNoneAtAll) {
  std::filesystem::create_directories(path("EPG"));
  EXPECT_FALSE(ReadServiceText(path("EPG") + "/"));
  WriteEncoded("ZZ000001.MTT", "後のファイル");
  WriteEncoded("AA000001.MTT", "先のファイル");
  WriteEncoded("MM000001.MTT", "中のファイル");
  const auto text = ReadServiceText(path("EPG") + "/");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "先のファイル");
}

TEST_F(AdamsTest, TheDocumentOpensOnlyAsADocument) {
  // A handler of our own on the search path, which notes what it was given.
  const std::string bin = path("bin"), seen = path("seen.txt");
  std::filesystem::create_directories(bin);
  {
    std::ofstream h(bin + "/xdg-open");
    // Written aside and moved in place, so the test never reads a half-written note.
    h << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen << ".part' && mv '" << seen << ".part' '" << seen << "'\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  {
    std::ofstream doc(path("info.html"));
    doc << "<p>info</p>";
  }
  EXPECT_TRUE(OpenDocumentFile(path("info.html")));
  // The handler runs on its own: wait for its note, at most half a minute.
  for (int i = 0; i < 3000 && !std::filesystem::exists(seen); ++i) ::usleep(10000);
  std::ifstream in(seen);
  std::string given((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(given, path("info.html"));
  // No command, no folder, nothing missing.
  EXPECT_FALSE(OpenDocumentFile(path("missing.html")));
  EXPECT_FALSE(OpenDocumentFile(path("")));
  EXPECT_FALSE(OpenDocumentFile("/bin/sh -c true"));
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(AdamsTest, AMissingDocumentIsReportedAndNoValueDoesNothing) {
  MakeFrame(400, 300);
  CAdamsInfoDlg dlg(frame_);
  dlg.Create(kAdamsInfoTemplate, frame_);
  {
    shelltest::BoxAnswer answer;
    dlg.OnOpenInfo();  // no value
  }
  EXPECT_EQ(shelltest::Seen().shown, 0);
  SetDocument(path("nothing-here.pdf"));
  {
    shelltest::BoxAnswer answer;
    dlg.OnOpenInfo();
  }
  EXPECT_EQ(shelltest::Seen().shown, 1);
  EXPECT_EQ(shelltest::Seen().text, kNoAdamsInfo);
  dlg.DestroyWindow();
}

}  // namespace
