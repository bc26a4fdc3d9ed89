#!/usr/bin/env bash
# scripts/run builds only the program, scripts/test everything; a build that
# fails goes on once with fewer jobs and no ccache, for the same targets.
# Runs copies of the scripts against a stand-in cmake and ctest.
set -euo pipefail
source_dir="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
repo="$tmp/repo"
log="$tmp/log"
mkdir -p "$repo/scripts" "$repo/build" "$tmp/bin"
cp "$source_dir/scripts/run" "$source_dir/scripts/build" "$source_dir/scripts/test" "$repo/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$repo/scripts/setup"
touch "$repo/build/build.ninja"
printf '#!/bin/sh\necho "palvo started" >> "%s"\n' "$log" > "$repo/build/palvo"
cat > "$tmp/bin/cmake" <<FAKE
#!/bin/sh
echo "cmake \$* ccache-disabled=\${CCACHE_DISABLE:-0}" >> "$log"
if [ -e "$tmp/fail-once" ]; then rm "$tmp/fail-once"; exit 1; fi
exit 0
FAKE
printf '#!/bin/sh\necho "ctest $*" >> "%s"\n' "$log" > "$tmp/bin/ctest"
chmod +x "$repo/scripts/"* "$repo/build/palvo" "$tmp/bin/"*
export PATH="$tmp/bin:$PATH"
unset PALVO_BUILD_DIR

fail() {
  echo "FAIL: $1" >&2
  cat "$log" >&2
  exit 1
}

"$repo/scripts/run" > /dev/null 2>&1
[ "$(grep -c '^cmake --build' "$log")" -eq 1 ] || fail "run: one build"
grep -q '^cmake --build build --target palvo --parallel' "$log" || fail "run: the program only"
grep -q '^palvo started' "$log" || fail "run: the program started"

: > "$log"
"$repo/scripts/test" > /dev/null 2>&1
grep -q '^cmake --build build --parallel' "$log" || fail "test: everything"
! grep -q -- '--target' "$log" || fail "test: no target"
grep -q '^ctest ' "$log" || fail "test: the tests ran"

: > "$log"
touch "$tmp/fail-once"
"$repo/scripts/run" > /dev/null 2>&1
[ "$(grep -c '^cmake --build build --target palvo' "$log")" -eq 2 ] || fail "retry: the same target"
grep -q '^cmake --build build --target palvo .*ccache-disabled=1' "$log" || fail "retry: without ccache"
grep -q '^palvo started' "$log" || fail "retry: the program started"
echo "build scripts: ok"
