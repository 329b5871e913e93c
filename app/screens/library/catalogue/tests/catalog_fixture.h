// A catalogue on the test machine's C: drive, with its work folder, and file helpers.
#pragma once

#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace catalogue::testing {

// Keeps what the catalogue tells its user; every question is answered Cancel.
class Ui : public ICatalogUi {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  int Ask(const std::string&, CatalogButtons) override { return kAnswerCancel; }
  std::vector<std::string> errors;
};

class CatalogTest : public plat::testing::MachineRootTest {
 protected:
  static constexpr const char* kWork = "C:\\Work";
  static constexpr const char* kProgram = "C:\\Program";

  void SetUp() override {
    MachineRootTest::SetUp();
    plat::fs::CreateDirectories(kWork);
    plat::fs::CreateDirectories(kProgram);
  }
  std::string Host(const std::string& systemPath) const { return plat::fs::ToHostPath(systemPath); }
  // Makes a file (and its folders) on the test drive.
  void Put(const std::string& systemPath, const std::string& bytes = "x") {
    plat::fs::CreateDirectories(plat::fs::FolderOf(systemPath));
    ASSERT_TRUE(plat::fs::WriteFileAtomic(systemPath, bytes)) << systemPath;
  }
  bool OpenCatalog(CLibraryCatalog& c, const std::string& path, int type) {
    c.SetFolders(kWork, kProgram);
    return c.Open(path, type);
  }
};

}  // namespace catalogue::testing
