#!/usr/bin/env python3
"""Fails when an include of src/ or app/ points up the layers of the game.

Each folder may include its own files and those of the layers below it. The
features share one layer; between two of them only the lower may be
included. tests/ may include anything.
"""
import pathlib
import re
import sys

# Lowest first. A layer is one folder, or several that sit side by side.
LAYERS = [
    ["src/platform"],
    ["src/store"],
    ["src/shell"],
    ["src/economy", "src/board", "src/firing", "src/boosters", "src/guide"],
    ["src/home"],
    ["app"],
]

# Among the features, lowest first: each may include those before it only.
FEATURES = ["src/economy", "src/board", "src/firing", "src/boosters", "src/guide"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The declared folder a path lies in (sub-folders count as their parent)."""
    for layer in LAYERS:
        for folder in layer:
            if path == folder or path.startswith(folder + "/"):
                return folder
    return None


def layer_of(folder):
    return next(i for i, layer in enumerate(LAYERS) if folder in layer)


def resolve(root, source, name):
    """The repository path an include names: next to the file, else under src/ or app/."""
    for base in (source.parent, root / "src", root / "app"):
        candidate = base / name
        if candidate.is_file():
            return candidate.resolve().relative_to(root).as_posix()
    return None


def problem(own, target):
    if target == own:
        return None
    if layer_of(target) > layer_of(own):
        return f"{own}/ is below {target}/"
    if own in FEATURES and target in FEATURES and FEATURES.index(target) > FEATURES.index(own):
        return f"{target}/ is above {own}/ among the features"
    return None


def check(root):
    faults = []
    for top in ("src", "app"):
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            rel = source.relative_to(root).as_posix()
            own = folder_of(rel)
            if own is None:
                faults.append(f"{rel}: its folder has no place in the layers")
                continue
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target_path = resolve(root, source, match.group(1))
                target = folder_of(target_path) if target_path else None
                if target is None:
                    continue  # a system or third-party header
                why = problem(own, target)
                if why:
                    faults.append(f"{rel}:{number}: includes {match.group(1)}, but {why}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent).resolve()
    faults = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        order = " -> ".join("{" + ", ".join(layer) + "}" if len(layer) > 1 else layer[0] for layer in LAYERS)
        print(f"{len(faults)} include(s) against the layers: {order}; features {' -> '.join(FEATURES)}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
