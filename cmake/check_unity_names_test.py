#!/usr/bin/env python3
"""The unity-batch name check's own test: planted batches it must refuse, and sound ones."""
import contextlib
import io
import os
import pathlib
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_unity_names  # noqa: E402

FIXTURE = """
namespace fw::testing {
inline std::size_t gNext = 0;
inline void Step() { ++gNext; }
}
"""
FILES = """
namespace plat::fs {
std::optional<std::string> ReadFile(const std::string& name);
}
namespace plat::testing {
std::string ReadFile(const std::string& path);
class MachineRootTest {};
}
"""

# Sources of one batch (each a text), and the names the check must report ('' for none).
CASES = [
    ("a file's own counter taken by another that means the fixture's",
     [""" #include "fixture.h"
        namespace {
        std::size_t gNext = 0;  // the keys pressed so far
        }""",
      """ #include "fixture.h"
        namespace {
        using namespace fw::testing;
        TEST(Menu, Chooses) { gNext = 0; Step(); EXPECT_EQ(gNext, 1u); }
        }"""], "gNext"),
    ("two overloads of one helper, each file calling its own",
     ["""namespace {
        double Contrast(double l1, double l2) { return l1 / l2; }
        }""",
      """static double Contrast(COLORREF a, COLORREF b) { return a - b; }"""], "Contrast"),
    ("enumerators of the same name",
     ["namespace { enum : UINT { ID_PLAY = 100, ID_STOP }; }",
      "namespace { enum { ID_REC = 200, ID_STOP }; }"], "ID_STOP"),
    ("a using-declaration that takes a name the other file means from its own namespace",
     ["""#include "files.h"
        namespace plat::fs {
        namespace {
        using plat::testing::ReadFile;
        }
        }""",
      """#include "files.h"
        namespace plat::fs {
        namespace {
        TEST(Files, Read) { EXPECT_EQ(ReadFile("C:\\\\a").value_or(""), "a"); }
        }
        }"""], "ReadFile"),
    ("a helper after a macro that takes no semicolon",
     ["""IMPLEMENT_DYNCREATE(CVideoView, CView)
        namespace {
        CAvDeck* EngineOf(const CVideoViewBase* pane) { return pane->GetEngine(); }
        }""",
      "namespace { CAvDeck* EngineOf(const CVideoViewBase* pane) { return nullptr; } }"], "EngineOf"),
    ("the fixture's name declared by both files", [
        "namespace plat::fs { namespace { using plat::testing::MachineRootTest; } }",
        "namespace plat::fs { namespace { using plat::testing::MachineRootTest; } }"], ""),
    ("a local of the same name, a member, a comment and a string", [
        """namespace {
        std::size_t gNext = 0;
        }""",
        """ #include "fixture.h"
        namespace {
        using namespace fw::testing;
        // gNext is not used here
        struct S { int gNext; };
        TEST(Box, Counts) { std::size_t gNext = 2; S s; s.gNext = 1; Step(); Log("gNext"); }
        }"""], ""),
    ("differently named helpers, templates and a fixture derived in place", [
        """namespace {
        std::function<void()> TypeChars(const char* text) { return [text] {}; }
        template <typename T> T Twice(T v) { return v + v; }
        class GuideTest : public ::testing::Test {};
        }""",
        """namespace {
        std::function<void()> TypeFileName(const char* text) { return [text] {}; }
        TEST_F(GuideTest, Draws) { }
        }"""], ""),
]


def check(sources):
    with tempfile.TemporaryDirectory() as root:
        (pathlib.Path(root) / "fixture.h").write_text(FIXTURE)
        (pathlib.Path(root) / "files.h").write_text(FILES)
        names = []
        for i, text in enumerate(sources):
            name = os.path.join(root, f"s{i}_test.cpp")
            pathlib.Path(name).write_text(textwrap.dedent(text))
            names.append(name)
        return check_unity_names.batch_findings(names, root)


class BatchTest(unittest.TestCase):
    def test_planted_batches(self):
        for what, sources, name in CASES:
            with self.subTest(what):
                findings = check(sources)
                if name:
                    self.assertTrue(findings, "nothing found")
                    self.assertTrue(all(f"'{name}'" in f for f in findings), findings)
                else:
                    self.assertEqual(findings, [])

    def test_a_build_folder_with_a_clash_fails_and_one_without_passes(self):
        with tempfile.TemporaryDirectory() as root:
            unity = pathlib.Path(root) / "t.dir" / "Unity"
            unity.mkdir(parents=True)
            sources = []
            for i, text in enumerate(["namespace { int kDlg = 1; }", "namespace { int kDlg = 2; }"]):
                sources.append(pathlib.Path(root) / f"s{i}.cpp")
                sources[-1].write_text(text)
            batch = "".join(f'#include "{s}"\n' for s in sources)
            (unity / "unity_0_cxx.cxx").write_text(batch)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(check_unity_names.main(["", root, root]), 1)
            self.assertIn("'kDlg'", out.getvalue())
            sources[1].write_text("namespace { int kOtherDlg = 2; }")
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(check_unity_names.main(["", root, root]), 0)


if __name__ == "__main__":
    unittest.main()
