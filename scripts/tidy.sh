#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy on our C++ sources and fails on any finding.
#
#   scripts/tidy.sh              the files changed since the commit in .ci/tidy-baseline (the last
#                                commit whose whole tree was checked clean), committed or not
#   scripts/tidy.sh --all        the whole tree (not for every run of the test command)
#   scripts/tidy.sh FILE...      the named files
#
# It reads the compile commands of a configured and built tree (VARDELO_TIDY_BUILD_DIR, default
# build-tests: the generated moc files must exist). A changed header is checked through its own
# .cpp, or through a file that includes it. VARDELO_TIDY_JOBS sets the parallel runs (default:
# the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VARDELO_TIDY_BUILD_DIR:-build-tests}
jobs=${VARDELO_TIDY_JOBS:-$(nproc)}

tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
if [ -z "$tidy" ]; then
    echo "clang-tidy is missing (Debian package clang-tidy)" >&2
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "No $build/compile_commands.json: configure and build the tree first" >&2
    exit 1
fi

# Our sources: third-party code is none of ours to check (the tree vendors none today; a
# vendored folder goes into this pattern).
ours='^(src|service|tests|tools|bench|fuzz)/'
mode=changed
if [ "${1:-}" = "--all" ]; then
    mode=all
elif [ $# -gt 0 ]; then
    mode=named
fi

database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
scripts/tidy-database.py "$build" "$root" "$database" > /dev/null
buildPath=$(cd "$build" && pwd -P)

units=()
case $mode in
all)
    # The libraries' sources are read as the build's unity batches (the Qt headers parsed
    # once per batch, not once per file); the other sources one by one.
    mapfile -t units < <(cut -d' ' -f1 "$database/units.txt")
    ;;
named | changed)
    if [ $mode = named ]; then
        candidates=("$@")
    else
        baseline=$(tr -d '[:space:]' < .ci/tidy-baseline)
        if ! git cat-file -e "$baseline^{commit}" 2>/dev/null; then
            # A shallow clone: the whole tree would not fit the test command's time, so the
            # last commit's files stand in for the changes.
            echo "clang-tidy: the baseline $baseline is not in this clone; checking the" \
                 "files of the last commit only" >&2
            if ! baseline=$(git rev-parse --verify -q HEAD~1); then
                echo "clang-tidy: a clone of one commit cannot tell what changed; nothing" \
                     "checked (fetch the history back to the baseline)" >&2
                exit 0
            fi
        fi
        mapfile -t candidates < <({ git diff --name-only --diff-filter=d "$baseline" -- '*.cpp' '*.h'
                                    git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } |
                                  grep -E "$ours" | sort -u)
    fi
    # A header is checked through its own .cpp, else through the first file that includes it.
    declare -A wanted=()
    for f in "${candidates[@]}"; do
        case $f in
        *.cpp) wanted[$f]=1 ;;
        *.h)
            if [ -f "${f%.h}.cpp" ]; then
                wanted[${f%.h}.cpp]=1
            else
                includer=$(git grep -l -E "[\"/]$(basename "$f")\"" -- '*.cpp' | grep -E "$ours" | head -n 1 || true)
                [ -n "$includer" ] && wanted[$includer]=1
            fi
            ;;
        esac
    done
    declare -A inBuild=()
    while read -r unit sources; do
        for f in $sources; do inBuild[$f]=1; done
    done < "$database/units.txt"
    for f in "${!wanted[@]}"; do
        if [ -n "${inBuild[$root/$f]:-}" ]; then
            units+=("$f")
        elif [ -f "$f" ]; then
            # The fuzz targets build only with clang (scripts/fuzz.sh).
            echo "clang-tidy: $f is not in this build; not checked" >&2
        fi
    done
    ;;
esac
if [ ${#units[@]} -eq 0 ]; then
    echo "clang-tidy: no changed C++ files since the baseline"
    exit 0
fi

echo "clang-tidy: ${#units[@]} files or batches, $jobs at a time"
start=$(date +%s)
report="$database/report"
printf '%s\n' "${units[@]}" | sort |
    xargs -P "$jobs" -I{} "$tidy" -p "$database" --quiet --config-file="$root/.clang-tidy" \
        --header-filter="^$root/(src|service|tests|tools|bench|fuzz)/" {} > "$report" 2>&1 || true
# A header's finding is reported once for every file that includes it; a batch's own
# includes of its sources are the build's, not ours.
grep -E "^$root/[^ ]+:[0-9]+:[0-9]+: (warning|error):" "$report" | grep -v "^$buildPath/" |
    sort -u > "$database/findings" || true
cat "$database/findings"
echo "clang-tidy: $(( $(date +%s) - start )) s"
# A file clang-tidy could not read at all says so without a finding of its own.
if [ -s "$database/findings" ] || grep -q '^Error while processing' "$report"; then
    echo "clang-tidy found problems (listed above; VARDELO_TIDY_VERBOSE=1 shows each in its" \
         "context; .clang-tidy says why each check runs)" >&2
    if [ -n "${VARDELO_TIDY_VERBOSE:-}" ]; then cat "$report" >&2; fi
    exit 1
fi
