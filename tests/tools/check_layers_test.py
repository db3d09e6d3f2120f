"""The include checker on small source trees made for each case."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_layers.py"


def run(files):
    """Runs the checker on a tree of `files` (path under src/ -> text); (exit code, stderr)."""
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp) / "src"
        for rel, text in files.items():
            path = root / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        root.mkdir(exist_ok=True)
        done = subprocess.run([sys.executable, str(CHECKER), "--root", str(root)], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_downward_and_own_folder_includes_pass(self):
        code, err = run({
            "hunt/game.cpp": '#include "hunt/game.h"\n#include "weapon/gun.h"\n#include "state/levels.h"\n',
            "weapon/gun.h": '#pragma once\n#include "platform/engine.h"\n#include <vector>\n',
            "app/main.cpp": '#include "ads/ads.h"\n#include "menu/menu.h"\n',
            "platform/render/gl.cpp": '#include "platform/engine.h"\n#include "generated/shaders.h"\n',
        })
        self.assertEqual((code, err), (0, ""))

    def test_each_upward_include_is_named_by_file_line_and_header(self):
        cases = [
            # (file, text, expected line)
            ("animals/bite.cpp", '#include "animals/bite.h"\n\n#include "hunt/game_manager.h"\n',
             'src/animals/bite.cpp:3: animals includes "hunt/game_manager.h", but hunt is above animals'),
            ("state/levels.h", '#pragma once\n  #  include "menu/main_menu.h"\n',
             'src/state/levels.h:2: state includes "menu/main_menu.h", but menu is above state'),
            ("platform/engine.cpp", '#include "app/console.h"\n',
             'src/platform/engine.cpp:1: platform includes "app/console.h", but app is above platform'),
            ("hunt/flow.cpp", '#include "ads/google_ads.h"\n',
             'src/hunt/flow.cpp:1: hunt includes "ads/google_ads.h", but ads is above hunt'),
        ]
        for rel, text, expected in cases:
            with self.subTest(rel):
                code, err = run({rel: text})
                self.assertEqual(code, 1)
                self.assertIn(expected, err.splitlines())

    def test_commented_and_system_includes_are_not_read(self):
        code, err = run({"widgets/a.cpp": '// #include "menu/main_menu.h"\n#include <hunt/x.h>\n'})
        self.assertEqual((code, err), (0, ""))

    def test_a_folder_missing_from_the_order_fails(self):
        code, err = run({"tools/x.cpp": "int x;\n"})
        self.assertEqual(code, 1)
        self.assertIn("src/tools/x.cpp: folder 'tools' is not in the layer order", err)

    def test_a_missing_tree_is_an_error_not_a_pass(self):
        done = subprocess.run([sys.executable, str(CHECKER), "--root", "/nonexistent/src"], capture_output=True,
                              text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("/nonexistent/src is not a directory", done.stderr)


if __name__ == "__main__":
    unittest.main()
