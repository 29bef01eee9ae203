#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first: records <- reports, lists <- exports <- windows <- app.
A folder may include its own headers and those of the layers below it.
Run with the project's top folder; --self-test shows that a fault is found.
With --may-see LAYER it prints the folders that LAYER may include, its own
among them, one a line: the test of the build's include folders
(compile_includes.cmake) holds the build to this table.
"""
import pathlib
import re
import sys

# What each folder may include, besides its own headers.
ALLOWED = {
    "records": set(),
    "lists": {"records"},
    "reports": {"records"},
    "exports": {"records", "reports"},
    "windows": {"records", "reports", "lists", "exports"},
    "app": {"records", "reports", "lists", "exports", "windows"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def faults_in(folder, text):
    faults = []
    for match in INCLUDE.finditer(text):
        target = match.group(1)
        if target in ALLOWED and target != folder and target not in ALLOWED[folder]:
            faults.append(match.group(0).strip())
    return faults


def main(top):
    top = pathlib.Path(top)
    faults = []
    checked = 0
    for folder in ALLOWED:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in {".cpp", ".h"}:
                continue
            checked += 1
            for fault in faults_in(folder, path.read_text(encoding="utf-8", errors="replace")):
                faults.append(f"{path.relative_to(top)}: {fault}")
    # A tree without sources would pass without checking anything.
    if checked < 50:
        print(f"only {checked} source files found under {top}", file=sys.stderr)
        return 1
    for fault in faults:
        print(f"includes a layer above its own: {fault}", file=sys.stderr)
    return 1 if faults else 0


def self_test():
    cases = [
        ("records", '#include "reports/stats/report.h"\n', 1),
        ("reports", '#include "records/bytes.h"\n#include "windows/theme.h"\n', 1),
        ("exports", '#include "reports/stats/report.h"\n#include "exports/xlsx.h"\n', 0),
        ("lists", '#include "reports/stats/report.h"\n', 1),
        ("windows", '#include "app/reportcommand.h"\n', 1),
        ("app", '#include <QWidget>\n#include "windows/theme.h"\n', 0),
    ]
    for folder, text, expected in cases:
        if len(faults_in(folder, text)) != expected:
            print(f"self-test: {folder}: {text!r}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--may-see":
        layer = sys.argv[2]
        print("\n".join([layer] + sorted(ALLOWED[layer])))
        sys.exit(0)
    if self_test() != 0:
        sys.exit(1)
    sys.exit(main(sys.argv[1]))
