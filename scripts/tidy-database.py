#!/usr/bin/env python3
"""Writes the compilation database clang-tidy reads, from the build's compile_commands.json.

The libraries and the test programs compile as unity batches, so the build's database names
the generated unity_*.cxx files rather than our sources; each source a batch includes gets the
batch's command. Generated files (moc, qrc, the precompiled-header stubs) are left out. The flags only
GCC knows or that would stop clang-tidy at the first warning are dropped, and so is the
precompiled header (GCC's format, which clang cannot read): every file includes what it uses.

usage: tidy-database.py BUILD_DIR SOURCE_ROOT OUT_DIR
"""
import json
import os
import re
import shlex
import sys

DROPPED_FLAGS = {"-fcoroutines", "-Werror", "-Winvalid-pch"}
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def clean_arguments(arguments, source):
    kept = []
    skip_next = False
    for i, arg in enumerate(arguments):
        if skip_next:
            skip_next = False
            continue
        if arg in DROPPED_FLAGS or arg.startswith("-Wno-error="):
            continue
        if arg == "-include" and i + 1 < len(arguments) and "cmake_pch" in arguments[i + 1]:
            skip_next = True
            continue
        if arg in ("-o", "-c"):
            skip_next = True
            continue
        kept.append(arg)
    # The compiler launcher (ccache through cmake -E env) is no part of the command.
    compilers = [i for i, arg in enumerate(kept) if os.path.basename(arg).endswith("++")]
    if compilers:
        kept = kept[compilers[0]:]
    return kept + ["-c", source]


def main():
    build_dir, root, out_dir = (os.path.realpath(p) for p in sys.argv[1:4])
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    database = {}
    batches = []
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        sources = []
        if os.path.basename(path).startswith("unity_"):
            with open(path, encoding="utf-8") as unity:
                for line in unity:
                    match = INCLUDE_LINE.match(line)
                    if match:
                        sources.append(os.path.realpath(match.group(1)))
            # The whole-tree check reads a library's batch as the compiler does: the Qt
            # headers are parsed once for its sources, not once each. A test program's
            # sources are read one by one: without the precompiled header each is a program
            # of its own (QTEST_MAIN defines main()).
            if not path.startswith(os.path.join(build_dir, "tests") + os.sep):
                database[path] = {"directory": entry["directory"], "file": path,
                                  "arguments": clean_arguments(arguments, path)}
                batches.append((path, sources))
        elif not path.startswith(build_dir + os.sep):
            sources.append(path)
        for source in sources:
            if not source.startswith(root + os.sep) or source.startswith(build_dir + os.sep):
                continue
            database.setdefault(source, {
                "directory": entry["directory"],
                "file": source,
                "arguments": clean_arguments(arguments, source),
            })
    # One batch per library: clang-tidy's matchers walk every declaration of the Qt headers
    # in each translation unit, which costs far more than our own code, so each library's
    # sources are read together (their file-local names are unique within the library).
    libraries = {}
    for path, sources in batches:
        libraries.setdefault(os.path.dirname(os.path.dirname(path)), (path, []))[1].extend(sources)
    merged = []
    for target_dir, (first, sources) in sorted(libraries.items()):
        name = os.path.basename(target_dir).replace(".dir", "")
        unit = os.path.join(out_dir, "batch_" + name + ".cxx")
        with open(unit, "w", encoding="utf-8") as f:
            for source in sources:
                f.write('#include "' + source + '"\n')
        entry = dict(database[first])
        entry["file"] = unit
        entry["arguments"] = entry["arguments"][:-1] + [unit]
        database[unit] = entry
        merged.append((unit, sources))
    # units.txt: what the whole-tree check runs, a batch or a source per line, then the
    # sources it covers.
    in_batches = {source for _, sources in batches for source in sources}
    with open(os.path.join(out_dir, "units.txt"), "w", encoding="utf-8") as f:
        for path, sources in merged:
            f.write(" ".join([path] + sources) + "\n")
        for source in sorted(database):
            if source not in in_batches and not os.path.basename(source).startswith(("unity_", "batch_")):
                f.write(source + " " + source + "\n")
    with open(os.path.join(out_dir, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(sorted(database.values(), key=lambda e: e["file"]), f, indent=1)
    print(len(database) - len(batches) - len(merged))


if __name__ == "__main__":
    main()
