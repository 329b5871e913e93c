#!/usr/bin/env python3
"""The layout check's own test: planted window trees and the faults it must find in them."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_screen_layout  # noqa: E402

WIDTH, HEIGHT = 1024, 768


def window(handle, parent, cls, rect, visible=True, id=0):
    return {"handle": handle, "parent": parent, "class": cls, "id": id, "text": "", "rect": rect,
            "visible": visible}


def tree(*children, main_rect=(0, 0, 1024, 768), pane_rect=(0, 0, 1024, 768), pane_visible=True,
         pane_class="TarvoPane"):
    """The main window, one pane in it, and the given windows (parent 2 is the pane)."""
    return [window(1, None, "TarvoFenView", list(main_rect)),
            window(2, 1, pane_class, list(pane_rect), pane_visible)] + list(children)


def button(handle, rect, parent=2, visible=True):
    return window(handle, parent, "Button", list(rect), visible, id=handle)


class FaultsOfTest(unittest.TestCase):
    def test_planted_faults_are_found_and_sound_trees_pass(self):
        cases = [
            ("two buttons side by side", tree(button(10, (0, 0, 40, 20)), button(11, (40, 0, 80, 20))), []),
            ("two buttons over each other", tree(button(10, (0, 0, 40, 20)), button(11, (30, 10, 70, 30))),
             ["over each other"]),
            ("a button past the screen's right edge",
             tree(button(10, (1000, 0, 1040, 20)), main_rect=(0, 0, 1100, 768), pane_rect=(0, 0, 1100, 768)),
             ["off the screen"]),
            ("a button cut by its pane", tree(button(10, (90, 0, 130, 20)), pane_rect=(0, 0, 100, 768)),
             ["cut by TarvoPane"]),
            ("a button past the edge of a scrolling row",
             tree(button(10, (90, 0, 130, 20)), pane_rect=(0, 0, 100, 768), pane_class="TarvoChannelView"), []),
            ("a hidden button under a shown one",
             tree(button(10, (0, 0, 40, 20)), button(11, (0, 0, 40, 20), visible=False)), []),
            ("buttons over each other in a hidden pane",
             tree(button(10, (0, 0, 40, 20)), button(11, (0, 0, 40, 20)), pane_visible=False), []),
            ("buttons over each other in a pane folded to nothing",
             tree(button(10, (0, 0, 40, 20)), button(11, (0, 0, 40, 20)), pane_rect=(0, 0, 0, 0)), []),
            ("no main window", [button(10, (0, 0, 40, 20), parent=None)], ["no main window"]),
        ]
        for name, windows, expected in cases:
            with self.subTest(name):
                faults = check_screen_layout.faults_of(windows, WIDTH, HEIGHT)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, start in zip(faults, expected):
                    self.assertTrue(fault.startswith(start), fault)


if __name__ == "__main__":
    unittest.main()
