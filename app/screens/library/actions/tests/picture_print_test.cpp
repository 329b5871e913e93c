// Printing pictures: the turn and the centred cut for paper shapes, a printer without paper
// size, and whole jobs through the imaging stand-ins into PDF files checked with pdfinfo.
#include "app/screens/library/actions/picture_print.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace libactions {
namespace {

TEST(PrintPlanTable, TurnedToThePaperAndCutAboutTheCentre) {
  struct Case {
    int w, h, pw, ph;
    bool turn;
    IKRect cut;
  } cases[] = {
      {3000, 1000, 4000, 2000, false, {500, 0, 2500, 1000}},  // landscape on landscape: the sides go
      {1000, 3000, 4000, 2000, true, {500, 0, 2500, 1000}},   // portrait on landscape: turned first
      {1000, 1000, 2000, 2000, false, {0, 0, 1000, 1000}},    // square on square: whole
      {1000, 1000, 2000, 4000, false, {250, 0, 750, 1000}},   // square on portrait: the sides go
      {1000, 1000, 4000, 2000, false, {0, 250, 1000, 750}},   // square on landscape: top and bottom
      {1000, 1500, 2000, 4000, false, {125, 0, 875, 1500}},   // a wide portrait: the sides
      {1000, 2500, 2000, 4000, false, {0, 250, 1000, 2250}},  // a tall portrait: top and bottom
      {595, 842, 595, 842, false, {0, 0, 595, 842}},
  };
  for (const Case& c : cases) {
    const PrintPlan p = PlanPrint(c.w, c.h, c.pw, c.ph);
    EXPECT_TRUE(p.print);
    EXPECT_EQ(p.turn, c.turn) << c.w << "x" << c.h << " on " << c.pw << "x" << c.ph;
    EXPECT_EQ((std::array<int, 4>{p.cut.left, p.cut.top, p.cut.right, p.cut.bottom}),
              (std::array<int, 4>{c.cut.left, c.cut.top, c.cut.right, c.cut.bottom}))
        << c.w << "x" << c.h << " on " << c.pw << "x" << c.ph;
  }
  // No paper size (or no picture): nothing to divide by, nothing printed.
  for (const auto& [pw, ph] : {std::pair{0, 0}, std::pair{0, 842}, std::pair{595, 0}, std::pair{-5, 842}})
    EXPECT_FALSE(PlanPrint(1000, 800, pw, ph).print) << pw << "x" << ph;
  EXPECT_FALSE(PlanPrint(0, 800, 595, 842).print);
}

class PrintJob : public plat::testing::MachineRootTest {
 protected:
  void Picture(const std::string& path, int w, int h) {
    plat::fs::CreateDirectories(plat::fs::FolderOf(path));
    const std::string cmd = "convert -size " + std::to_string(w) + "x" + std::to_string(h) + " gradient:red-blue '" +
                            plat::fs::ToHostPath(path) + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void Paper(const char* size) {
    std::filesystem::create_directories(path("outside"));
    std::ofstream(path("outside/printer-paper")) << size;
  }
  // The width x height of every picture the PDF holds (pdfimages -list).
  std::vector<std::string> ImageSizes(const std::string& pdf) {
    const std::string out = root() + "/pdfimages.txt";
    std::vector<std::string> sizes;
    if (std::system(("pdfimages -list '" + pdf + "' > '" + out + "' 2>&1").c_str()) != 0) return {"(pdfimages failed)"};
    std::ifstream in(out);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(in, line); ++skip) {}  // the heading and its rule
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string page, num, type, width, height;
      if (fields >> page >> num >> type >> width >> height && type != "smask") sizes.push_back(width + "x" + height);
    }
    return sizes;
  }
  // pdfinfo's line starting with `key`.
  std::string Info(const std::string& pdf, const std::string& key) {
    const std::string out = root() + "/pdfinfo.txt";
    if (std::system(("pdfinfo '" + pdf + "' > '" + out + "' 2>&1").c_str()) != 0) return "(pdfinfo failed)";
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + ":", 0) == 0) {
        const std::size_t v = line.find_first_not_of(' ', key.size() + 1);
        return v == std::string::npos ? "" : line.substr(v);
      }
    return "";
  }
};

TEST_F(PrintJob, APictureIsPrintedOnOnePageOfThePaper) {
  Picture("C:\\Pics\\wide.jpg", 300, 100);
  Paper("400 200");
  ASSERT_TRUE(PrintImage("C:\\Pics\\wide.jpg", nullptr));
  const std::string pdf = path("outside/print/1.pdf");
  EXPECT_EQ(Info(pdf, "Pages"), "1");
  EXPECT_EQ(Info(pdf, "Page size"), "400 x 200 pts");
  EXPECT_EQ(Info(pdf, "Title"), "静止画印刷");
  // A portrait picture on A4 and one that cannot be read.
  Paper("595 842");
  Picture("C:\\Pics\\tall.jpg", 100, 300);
  ASSERT_TRUE(PrintImage("C:\\Pics\\tall.jpg", nullptr));
  EXPECT_EQ(Info(path("outside/print/2.pdf"), "Page size"), "595 x 842 pts (A4)");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Pics\\bad.jpg", "no picture"));
  EXPECT_FALSE(PrintImage("C:\\Pics\\bad.jpg", nullptr));
  EXPECT_FALSE(std::ifstream(path("outside/print/3.pdf")).good());
}

// A picture that ought to be turned for the paper but whose turn fails is cut to the paper's
// shape as it stands: a cut made for the turned sides would not lie inside it.
TEST_F(PrintJob, APictureWhoseTurnFailsIsCutAsItStands) {
  Picture("C:\\Pics\\tall.jpg", 100, 300);
  Paper("400 200");
  const ImagingLibraries libraries;
  ImagingCalls calls = libraries.Calls();
  ASSERT_TRUE(calls.Complete());
  calls.rotation = [](IKIMAGE*, int, int, int, int, int, int, int, int, int, const char*, const char*,
                      const char*) -> IKIMAGE { return nullptr; };
  ASSERT_TRUE(PrintImageWith(calls, "C:\\Pics\\tall.jpg", nullptr));
  // The middle of the picture, 100 x 50 (the paper's 2 : 1), is what reached the page.
  EXPECT_EQ(ImageSizes(path("outside/print/1.pdf")), std::vector<std::string>{"100x50"});
  EXPECT_EQ(Info(path("outside/print/1.pdf"), "Page size"), "400 x 200 pts");
}

TEST_F(PrintJob, APrinterWithoutPaperSizePrintsNothing) {
  Picture("C:\\Pics\\wide.jpg", 300, 100);
  Paper("0 0");
  EXPECT_FALSE(PrintImage("C:\\Pics\\wide.jpg", nullptr));
  EXPECT_FALSE(std::ifstream(path("outside/print/1.pdf")).good());  // the job was dropped
}

}  // namespace
}  // namespace libactions
