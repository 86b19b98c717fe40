"""Tests of the layers check over small trees written to a temp dir."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# A tree with one component per layer; each case adds files to it.
BASE_FILES = {
    "platform/base/logging.h": "",
    "platform/content/web_contents.h": '#include "base/logging.h"\n',
    "platform/content/web_contents_impl.cc": '#include "web_contents.h"\n',
    "components/shields/engine/blocker.h": '#include "base/logging.h"\n',
    "components/shields/engine/blocker.cc":
        '#include "components/shields/engine/blocker.h"\n#include <vector>\n',
    "components/wallet/engine/codec.h": "",
    "browser/net/request_handler.h":
        '#include "content/web_contents.h"\n'
        '#include "components/shields/engine/blocker.h"\n',
    "out/gen/platform/content/frame.mojom.h": "",
    "out/gen/browser/net/handler.mojom.h": "",
}
# name|layer|dir|files|deps, as talvex_component() writes them.
BASE_MANIFEST = [
    "base|platform|{root}/platform/base||",
    "content|platform|{root}/platform/content|web_contents_impl.cc|base",
    "shields_engine|engine|{root}/components/shields/engine|blocker.cc|base",
    "wallet_engine|engine|{root}/components/wallet/engine||",
    "browser_net|product|{root}/browser/net||content,shields_engine",
]


def run_check(extra_files=None, extra_manifest=None):
    root = tempfile.mkdtemp()
    try:
        files = dict(BASE_FILES)
        files.update(extra_files or {})
        for path, body in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(body)
        manifest = os.path.join(root, "out", "layers.txt")
        with open(manifest, "w") as f:
            for line in BASE_MANIFEST + (extra_manifest or []):
                f.write(line.format(root=root) + "\n")
        result = subprocess.run(
            [sys.executable, CHECK, "--source-dir", root, "--build-dir",
             os.path.join(root, "out"), "--manifest", manifest],
            capture_output=True, text=True)
        return result.returncode, result.stdout
    finally:
        shutil.rmtree(root)


class CheckLayersTest(unittest.TestCase):
    def test_tree_that_keeps_its_layers_passes(self):
        code, out = run_check()
        self.assertEqual(code, 0, out)

    def test_includes(self):
        # (file, text, violation expected in the output or None)
        cases = [
            ("platform/content/frame.h", '#include "browser/net/request_handler.h"\n',
             'platform/content/frame.h:1: platform includes product header '
             '"browser/net/request_handler.h"'),
            ("platform/content/frame.h", '#include "content/frame.mojom.h"\n', None),
            ("platform/content/frame.h", '#include "browser/net/handler.mojom.h"\n',
             "platform includes product header"),
            ("platform/content/frame.h", '#include "components/shields/engine/blocker.h"\n',
             "platform includes engine header"),
            ("platform/content/frame.h", '#include "platform/base/logging.h"\n',
             'without the "platform/" prefix'),
            ("components/shields/engine/list.cc", '#include "base/logging.h"\n', None),
            ("components/shields/engine/list.cc", '#include "blocker.h"\n', None),
            ("components/shields/engine/list.cc", '#include "content/web_contents.h"\n',
             'components/shields/engine/list.cc:1: engine includes platform header '
             '"content/web_contents.h"'),
            ("components/shields/engine/list.cc", '  #  include <browser/net/request_handler.h>\n',
             "engine includes product header"),
            ("components/shields/engine/list.cc", '#include "components/wallet/engine/codec.h"\n',
             "engine includes engine header"),
            ("browser/net/helper.cc", '#include "content/web_contents.h"\n'
             '#include "components/wallet/engine/codec.h"\n#include "request_handler.h"\n',
             None),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                code, out = run_check({path: text})
                if expected is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(expected, out)

    def test_layer_given_in_the_manifest_overrides_the_directory(self):
        # An engine module outside the engine directories, declared with LAYER.
        files = {"components/stats/aggregation/shares.cc": '#include "content/web_contents.h"\n'}
        code, out = run_check(files, ["stats|engine|{root}/components/stats/aggregation|shares.cc|"])
        self.assertEqual(code, 1, out)
        self.assertIn("components/stats/aggregation/shares.cc:1: engine includes platform", out)
        code, out = run_check(files)
        self.assertEqual(code, 0, out)

    def test_path_under_both_roots_fails(self):
        code, out = run_check({"content/web_contents.h": ""})
        self.assertEqual(code, 1, out)
        self.assertIn('"content/web_contents.h" exists under both', out)
        # Definitions stand for the headers generated from them.
        code, out = run_check({"platform/content/tab.mojom": "", "content/tab.mojom": ""})
        self.assertEqual(code, 1, out)
        self.assertIn('"content/tab.mojom" exists under both', out)

    def test_dependencies(self):
        cases = [
            ("content_extra|platform|{root}/platform/content||browser_net",
             "content_extra (platform, platform/content) depends on browser_net"),
            ("shields_extra|engine|{root}/components/shields/engine||content",
             "depends on content (platform, platform/content)"),
            ("shields_extra|engine|{root}/components/shields/engine||wallet_engine",
             "depends on wallet_engine"),
            ("shields_extra|engine|{root}/components/shields/engine||shields_engine,base,RE2",
             None),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                code, out = run_check(extra_manifest=[line])
                if expected is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
