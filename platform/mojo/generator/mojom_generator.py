#!/usr/bin/env python3
"""Generates C++ bindings for one .mojom file.

  mojom_generator.py --import-root DIR [--import-root DIR...]
                     --input FILE --import-path PATH --output-dir DIR
  mojom_generator.py --import-root DIR... --input FILE --import-path PATH
                     --list-units

`--import-path` is the file's path relative to its import root (the path
other modules import it by and the path its generated header is included
by); outputs are OUTPUT_DIR/<import path>.h and .cc, for a module of many
structs <import path>-records<k>.cc with the rest of them, and for each
interface <import path>-<interface in snake case>.cc with the header of its
wire records, <...>-params.h. `--list-units` prints, one a line, those extra
files (relative to the output directory) that the build should expect.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cpp_generator  # noqa: E402
import mojom_model  # noqa: E402
import mojom_parser  # noqa: E402
import webui_descriptor  # noqa: E402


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
    parser.add_argument("--output-dir")
    parser.add_argument("--list-units", action="store_true")
    # Writes only OUTPUT_DIR/<import path>-webui.h and .cc: the module's
    # interfaces described for the internal pages' script bridge.
    parser.add_argument("--webui-descriptor", action="store_true")
    args = parser.parse_args(argv)
    if not args.list_units and not args.output_dir:
        parser.error("--output-dir is required")
    loader = mojom_model.Loader(args.import_root)
    try:
        module = loader.load(args.import_path, args.input)
        if args.list_units:
            for path in cpp_generator.unit_files(module):
                print(path)
            return 0
        if args.webui_descriptor:
            header_path = args.import_path + "-webui.h"
            header, source = webui_descriptor.generate(module, header_path)
            write_output(os.path.join(args.output_dir, header_path), header)
            write_output(os.path.join(args.output_dir, args.import_path + "-webui.cc"), source)
            return 0
        output = cpp_generator.generate(module)
    except (mojom_parser.ParseError, mojom_model.ModelError) as e:
        print(f"mojom: {e}", file=sys.stderr)
        return 1
    for path, text in output.files():
        write_output(os.path.join(args.output_dir, path), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
