#!/usr/bin/env bash
# Checks that every source file follows .clang-format and lists the ones that do not (exit 1).
# With --fix it formats them in place instead. CLANG_FORMAT picks the program; the style is written
# for clang-format 14, and other versions may lay out a few lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
  --fix) fix=1 ;;
  "") ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

if [ -z "${CLANG_FORMAT:-}" ]; then
  CLANG_FORMAT=clang-format
  command -v clang-format-14 >/dev/null 2>&1 && CLANG_FORMAT=clang-format-14
fi
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check-format: $CLANG_FORMAT not found (make deps installs it)" >&2
  exit 2
fi
version=$("$CLANG_FORMAT" --version)
case "$version" in
  *" version 14."*) ;;
  *) echo "check-format: warning: the style is checked with clang-format 14, this is: $version" >&2 ;;
esac

folders=(app engine game tests bench tools fuzz)
jobs=$(nproc 2>/dev/null || echo 4)

if [ "$fix" -eq 1 ]; then
  find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -r -n 20 -P "$jobs" "$CLANG_FORMAT" -i
  exit 0
fi

# One clang-format per file, in parallel; a file that differs is listed with the first line to change.
export CLANG_FORMAT
report=$(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 -r -n 10 -P "$jobs" bash -c '
    for f; do
      out=$("$CLANG_FORMAT" --dry-run -Werror --ferror-limit=1 "$f" 2>&1) && continue
      first=$(printf "%s\n" "$out" | head -n 1)
      case "$first" in
        "$f":*) echo "  ${first%%: error: code should be clang-formatted*}" ;;
        *) echo "  $f: $first" ;;
      esac
    done' check-format | sort)

if [ -n "$report" ]; then
  echo "Files that differ from .clang-format ($(printf '%s\n' "$report" | wc -l); make format fixes them):"
  printf '%s\n' "$report"
  exit 1
fi
echo "check-format: every source file follows .clang-format"
