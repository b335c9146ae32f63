#!/bin/sh
# Runs one test program with a fresh program folder and configuration folder, removed
# afterwards, so that no test sees another's settings or files.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qmtest.XXXXXX") || exit 1
mkdir -p "$tmp/home" "$tmp/config"
QUILLMARK_HOME="$tmp/home/" XDG_CONFIG_HOME="$tmp/config" "$@"
rc=$?
rm -rf "$tmp"
exit $rc
