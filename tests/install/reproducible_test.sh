#!/usr/bin/env bash
# Builds the Debian package twice with tools/package, into two build directories of
# different names, and checks that the two packages are the same bytes.
# Usage: reproducible_test.sh SOURCE-DIRECTORY
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
first=$("$source/tools/package" "$scratch/first" 2>"$scratch/first.log") ||
  { cat "$scratch/first.log" >&2; exit 1; }
second=$("$source/tools/package" "$scratch/second-build" 2>"$scratch/second.log") ||
  { cat "$scratch/second.log" >&2; exit 1; }
if ! cmp "$first" "$second"; then
  echo "FAIL: two builds of one commit give different packages; what differs:" >&2
  diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
  dpkg-deb -x "$first" "$scratch/first-files"
  dpkg-deb -x "$second" "$scratch/second-files"
  diff -r -q "$scratch/first-files" "$scratch/second-files" >&2 || true
  exit 1
fi
echo "two builds gave the same package: $(basename "$first")"
