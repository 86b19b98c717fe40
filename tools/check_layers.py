#!/usr/bin/env python3
"""Checks the tree's layers: what may include and depend on what.

Three layers, each component's layer written by talvex_component() into the
build directory's layers.txt:
  platform  may use the platform only;
  engine    may use platform/base and its own module (components/<m>/engine);
  product   may use everything.
An include is resolved the way the compiler would: beside the including file,
then under the source root, the platform root and their generated
directories. Since a relative path that exists under both roots would make
the result depend on the order of the roots (a product file silently
shadowing a platform header), every such path is an error of its own.

Exits 1 and lists every violation, one per line, when any is found.
"""

import argparse
import os
import re
import sys

HEADER_EXTENSIONS = (".h", ".hh", ".hpp", ".inc", ".def")
SOURCE_EXTENSIONS = HEADER_EXTENSIONS + (".cc", ".cpp", ".c", ".mm")
# Definitions whose generated headers keep the definition's relative path.
GENERATING_EXTENSIONS = (".mojom", ".proto")
# Directories of the source root that hold no code of any layer.
SKIPPED_TOP_DIRS = {".git", "out", "node_modules"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ENGINE_DIR_RE = re.compile(r"^(components/[^/]+)/engine(/|$)")


def default_layer(rel_dir):
    """The layer talvex_component() infers for a directory of the source root."""
    if rel_dir == "platform" or rel_dir.startswith("platform/"):
        return "platform"
    if ENGINE_DIR_RE.match(rel_dir):
        return "engine"
    return "product"


def engine_module(rel_path):
    """"components/<m>" for a path inside an engine module, else None."""
    match = ENGINE_DIR_RE.match(rel_path)
    return match.group(1) if match else None


def walk_files(root, extensions, skip=()):
    """Relative paths of the files under |root| with one of |extensions|."""
    found = set()
    if not os.path.isdir(root):
        return found
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        if rel_dir == ".":
            rel_dir = ""
            dirnames[:] = [d for d in dirnames if d not in skip]
        dirnames[:] = [d for d in dirnames if not d.startswith(".")]
        for name in filenames:
            if name.endswith(extensions):
                found.add(os.path.join(rel_dir, name) if rel_dir else name)
    return found


class Tree:
    def __init__(self, source_dir, build_dir, manifest):
        self.source_dir = os.path.realpath(source_dir)
        self.build_dir = os.path.realpath(build_dir)
        self.platform_root = os.path.join(self.source_dir, "platform")
        self.gen_root = os.path.join(self.build_dir, "gen")
        self.gen_platform_root = os.path.join(self.gen_root, "platform")
        # Component name -> (layer, relative source dir, deps).
        self.components = {}
        # Relative directory -> layers declared there; relative file -> layer.
        self.dir_layers = {}
        self.file_layers = {}
        self._read_manifest(manifest)
        skip_build = set(SKIPPED_TOP_DIRS)
        build_rel = os.path.relpath(self.build_dir, self.source_dir)
        if not build_rel.startswith(".."):
            skip_build.add(build_rel.split(os.sep)[0])
        self.product_files = walk_files(self.source_dir, SOURCE_EXTENSIONS,
                                        skip_build | {"platform"})
        self.platform_files = walk_files(self.platform_root, SOURCE_EXTENSIONS)
        self.product_definitions = walk_files(self.source_dir, GENERATING_EXTENSIONS,
                                              skip_build | {"platform"})
        self.platform_definitions = walk_files(self.platform_root, GENERATING_EXTENSIONS)
        # What the generators wrote: used to resolve includes only.
        self.gen_files = walk_files(self.gen_root, HEADER_EXTENSIONS, {"platform"})
        self.gen_platform_files = walk_files(self.gen_platform_root, HEADER_EXTENSIONS)

    def _read_manifest(self, path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line:
                    continue
                name, layer, src_dir, files, deps = line.split("|")
                rel_dir = os.path.relpath(os.path.realpath(src_dir), self.source_dir)
                self.components[name] = (layer, rel_dir,
                                         [d for d in deps.split(",") if d])
                self.dir_layers.setdefault(rel_dir, set()).add(layer)
                for file in filter(None, files.split(",")):
                    full = os.path.realpath(os.path.join(src_dir, file))
                    rel = os.path.relpath(full, self.source_dir)
                    if not rel.startswith(".."):
                        self.file_layers[rel] = layer

    def layer_of_source(self, rel_path):
        """The layer of a file under the source root (path relative to it)."""
        if rel_path in self.file_layers:
            return self.file_layers[rel_path]
        directory = os.path.dirname(rel_path)
        while True:
            layers = self.dir_layers.get(directory)
            if layers:
                # Files of a directory that declares components of several
                # layers answer to the strictest of them.
                for layer in ("platform", "engine", "product"):
                    if layer in layers:
                        return layer
            if not directory:
                break
            directory = os.path.dirname(directory)
        return default_layer(os.path.dirname(rel_path))

    def resolve(self, including_rel, include):
        """(layer, path relative to its root) of an include written in the
        source-root file |including_rel|, or None for a library header. The
        roots are tried in the compiler's order."""
        beside = os.path.normpath(os.path.join(os.path.dirname(including_rel), include))
        if beside != include and beside in self.product_files:
            return (self.layer_of_source(beside), beside)
        if include in self.product_files or include in self.gen_files:
            return (self.layer_of_source(include), include)
        return self.resolve_in_platform(include)

    def resolve_in_platform(self, include):
        if include in self.platform_files or include in self.gen_platform_files:
            return ("platform", include)
        return None


def check_collisions(tree):
    # Generated headers keep their definition's path, so comparing the
    # definitions covers them (and a stale output of an older build cannot
    # fail the check).
    under_source = {f for f in tree.product_files if f.endswith(HEADER_EXTENSIONS)}
    under_source |= tree.product_definitions
    under_platform = {f for f in tree.platform_files if f.endswith(HEADER_EXTENSIONS)}
    under_platform |= tree.platform_definitions
    return [f'"{path}" exists under both the source root and the platform root: '
            f'rename one of them' for path in sorted(under_source & under_platform)]


def include_allowed(from_layer, from_rel, to_layer, to_rel):
    if from_layer == "product":
        return True
    if from_layer == "platform":
        return to_layer == "platform"
    # Engine: platform/base and its own module's engine.
    if to_layer == "platform":
        return to_rel.startswith("base/")
    if to_layer == "engine":
        return engine_module(to_rel) == engine_module(from_rel)
    return False


def check_includes(tree):
    errors = []
    files = [(rel, "source") for rel in sorted(tree.product_files)]
    files += [(rel, "platform") for rel in sorted(tree.platform_files)]
    for rel, root in files:
        if root == "platform":
            full = os.path.join(tree.platform_root, rel)
            from_layer = "platform"
            shown = os.path.join("platform", rel)
        else:
            full = os.path.join(tree.source_dir, rel)
            from_layer = tree.layer_of_source(rel)
            shown = rel
        try:
            with open(full, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as error:
            errors.append(f"{shown}: cannot read: {error}")
            continue
        for number, line in enumerate(lines, 1):
            match = INCLUDE_RE.match(line)
            if not match:
                continue
            include = match.group(2)
            if (include.startswith("platform/") and
                    include[len("platform/"):] in tree.platform_files):
                errors.append(f'{shown}:{number}: "{include}": platform headers '
                              f'are included without the "platform/" prefix')
                continue
            if root == "platform":
                beside = os.path.normpath(os.path.join(os.path.dirname(rel), include))
                if beside != include and beside in tree.platform_files:
                    continue
                # The platform's own roots come first: they are the only
                # ones its targets are given.
                target = tree.resolve_in_platform(include) or tree.resolve("", include)
            else:
                target = tree.resolve(rel, include)
            if target is None:
                continue
            to_layer, to_rel = target
            if not include_allowed(from_layer, rel, to_layer, to_rel):
                errors.append(f'{shown}:{number}: {from_layer} includes {to_layer} '
                              f'header "{include}"')
    return errors


def check_dependencies(tree):
    errors = []
    for name, (layer, rel_dir, deps) in sorted(tree.components.items()):
        for dep in deps:
            if dep not in tree.components:
                continue  # A library of the system or a helper target.
            dep_layer, dep_dir, _ = tree.components[dep]
            dep_rel = (os.path.relpath(dep_dir, "platform")
                       if dep_layer == "platform" else dep_dir)
            if include_allowed(layer, rel_dir + "/", dep_layer, dep_rel + "/"):
                continue
            errors.append(f"{name} ({layer}, {rel_dir}) depends on {dep} "
                          f"({dep_layer}, {dep_dir})")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--manifest", required=True)
    args = parser.parse_args()
    tree = Tree(args.source_dir, args.build_dir, args.manifest)
    errors = check_collisions(tree) + check_includes(tree) + check_dependencies(tree)
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} layer violation(s)")
        return 1
    print(f"layers: {len(tree.components)} components, "
          f"{len(tree.product_files) + len(tree.platform_files)} files checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
