#!/usr/bin/env python3
"""Compares every #include "..." between top-level folders with the allowed-layers table.

Usage: check_layers.py [SOURCE_DIR] (default: the folder above this script).
Reads docs/layers.txt; fails (exit 1) with one line per wrong include, per wrong CMake link,
per source folder missing from the table, and when the README's copy of the table differs.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".c", ".inc")
SKIPPED_ROOT_DIRS = ("install", "fuzz-out", "node_modules")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINK = re.compile(r"target_link_libraries\s*\(\s*(\S+)([^)]*)\)", re.S)
# Library targets whose name is not their folder's.
TARGET_LAYERS = {"tarvic_views_core": "views/geometry", "tarvic_dialoge": "shell"}


def read_table(path):
    allowed, exceptions, rows = {}, [], []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            if text.startswith("except link "):
                target, _, library = text[len("except link "):].partition("->")
                exceptions.append((["link:" + target.strip()], library.strip()))
                continue
            if text.startswith("except "):
                sources, _, target = text[len("except "):].partition("->")
                if not target.strip():
                    sys.exit(f"{path}:{number}: expected 'except PATH... -> HEADER'")
                exceptions.append((sources.split(), target.strip()))
                continue
            layer, colon, below = text.partition(":")
            if not colon:
                sys.exit(f"{path}:{number}: expected 'layer: layers it may include'")
            allowed[layer.strip()] = set(below.split())
            rows.append(line.rstrip("\n"))
    for layer, below in allowed.items():
        for other in below - set(allowed):
            sys.exit(f"{path}: {layer} names the unknown layer {other}")
    return allowed, exceptions, rows


def layer_of(relative):
    parts = relative.split("/")
    if len(parts) < 2:
        return None  # a file at the top of the tree belongs to no layer
    if parts[0] == "views" and parts[1] == "geometry" and len(parts) > 2:
        return "views/geometry"
    return parts[0]


def source_files(root):
    for folder, dirs, files in os.walk(root):
        relative_folder = os.path.relpath(folder, root)
        if relative_folder == ".":
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))
                       and d not in SKIPPED_ROOT_DIRS]
        else:
            dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative_folder, name))


def resolve(root, including, header, by_suffix):
    """The included file relative to root: beside the including file, from the root, or
    (a folder given to the compiler) the one file of the tree whose path ends so."""
    for candidate in (os.path.join(os.path.dirname(including), header), header):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
        # A header the build configures from its template.
        if os.path.isfile(os.path.join(root, candidate + ".in")):
            return candidate
    matches = by_suffix.get(os.path.normpath(header), [])
    return matches[0] if len(matches) == 1 else None


def excepted(exceptions, source, target, used):
    for index, (sources, header) in enumerate(exceptions):
        if header == target and any(source.startswith(s) for s in sources):
            used.add(index)
            return True
    return False


def check_includes(root, allowed, exceptions, used):
    files = sorted(source_files(root))
    by_suffix = {}
    for f in files:
        parts = f.split("/")
        for i in range(1, len(parts)):
            by_suffix.setdefault("/".join(parts[i:]), []).append(f)
    errors = []
    for source in files:
        layer = layer_of(source)
        if layer is None:
            continue
        if layer not in allowed:
            errors.append(f"{source}: the folder {layer}/ is not in the layer table")
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match or match.group(1).endswith(".moc"):  # made by the build
                    continue
                target = resolve(root, source, match.group(1), by_suffix)
                if target is None:
                    errors.append(f"{source}:{number}: \"{match.group(1)}\" is no file of the tree")
                    continue
                target_layer = layer_of(target)
                if target_layer in (None, layer) or target_layer in allowed[layer]:
                    continue
                if excepted(exceptions, source, target, used):
                    continue
                errors.append(f"{source}:{number}: {layer} may not include {target_layer} "
                              f"(\"{match.group(1)}\")")
    return errors


def check_links(root, allowed, exceptions, used):
    errors = []
    for layer in allowed:
        cmake = os.path.join(root, layer, "CMakeLists.txt")
        if not os.path.isfile(cmake):
            continue
        with open(cmake, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for target, arguments in LINK.findall(text):
            if TARGET_LAYERS.get(target, target.removeprefix("tarvic_")) != layer:
                continue
            for library in re.findall(r"\btarvic_\w+", arguments):
                used_layer = TARGET_LAYERS.get(library, library.removeprefix("tarvic_"))
                if (used_layer in allowed and used_layer != layer
                        and used_layer not in allowed[layer]
                        and not excepted(exceptions, "link:" + target, library, used)):
                    errors.append(f"{layer}/CMakeLists.txt: {target} may not link {library}")
    return errors


def check_readme(root, rows):
    readme = os.path.join(root, "README.md")
    with open(readme, encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    table = [row.strip() for row in rows]
    if not any(lines[i:i + len(table)] == table for i in range(len(lines))):
        return ["README.md: the layout section does not show the table of docs/layers.txt "
                "as it stands (copy its table lines into the README)"]
    return []


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                           else os.path.join(os.path.dirname(__file__), ".."))
    allowed, exceptions, rows = read_table(os.path.join(root, "docs", "layers.txt"))
    used = set()
    errors = check_includes(root, allowed, exceptions, used)
    errors += check_links(root, allowed, exceptions, used)
    errors += check_readme(root, rows)
    for index, (sources, header) in enumerate(exceptions):
        if index not in used:
            print(f"note: the exception {' '.join(sources).removeprefix('link:')} -> {header} "
                  "is no longer needed")
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} layer error(s); the allowed layers are in docs/layers.txt")
        return 1
    print("layers: every include and link follows docs/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
