#!/usr/bin/env python3
"""Generates C++ bindings for one .mojom file.

  mojom_generator.py --source-root DIR --import-root DIR [--import-root DIR...]
                     --input FILE --import-path PATH --output-dir DIR

`--import-path` is the file's path relative to its import root (the path
other modules import it by and the path its generated header is included
by); outputs are OUTPUT_DIR/<import path>.h and .cc.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cpp_generator  # noqa: E402
import mojom_model  # noqa: E402
import mojom_parser  # noqa: E402


def write_output(path, text):
    # Always written, so that the build sees the outputs as newer than
    # their inputs.
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--import-root", action="append", default=[])
    parser.add_argument("--input", required=True)
    parser.add_argument("--import-path", required=True)
    parser.add_argument("--output-dir", required=True)
    args = parser.parse_args(argv)
    loader = mojom_model.Loader(args.import_root)
    try:
        module = loader.load(args.import_path, args.input)
        header, source = cpp_generator.generate(module)
    except (mojom_parser.ParseError, mojom_model.ModelError) as e:
        print(f"mojom: {e}", file=sys.stderr)
        return 1
    out = os.path.join(args.output_dir, args.import_path)
    write_output(out + ".h", header)
    write_output(out + ".cc", source)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
