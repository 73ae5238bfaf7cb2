#!/usr/bin/env bash
# make web: the game for the browser in build-web/ (index.html, .js, .wasm, .data).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"
OUT="${WEB_BUILD_DIR:-build-web}"
JOBS="${JOBS:-$(nproc)}"
started=$SECONDS

PREFIX="$(bash scripts/web/build-deps.sh)"
# emcc runs acorn from Debian's node modules when it optimises the JavaScript.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The header-only libraries come from Debian's -dev packages, seen through a folder of their
# own: putting /usr/include on the path would hand glibc's headers to the wasm compiler.
EXTRA="$ROOT/$OUT/host-headers"
mkdir -p "$EXTRA/include" "$EXTRA/pkgconfig" "$EXTRA/cmake"
for d in nlohmann stb; do
  [[ -d /usr/include/$d ]] || { echo "web: /usr/include/$d missing (run make deps)" >&2; exit 1; }
  ln -sfn "/usr/include/$d" "$EXTRA/include/$d"
done
cat >"$EXTRA/pkgconfig/stb.pc" <<PC
Name: stb
Description: stb single-file libraries (Debian's headers)
Version: 0
Cflags: -I$EXTRA/include/stb
PC
nlohmann_version="$(sed -n 's/.*PACKAGE_VERSION "\([0-9.]*\)".*/\1/p' /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake | head -1)"
cat >"$EXTRA/cmake/nlohmann_jsonConfig.cmake" <<CM
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$EXTRA/include")
endif()
CM
cat >"$EXTRA/cmake/nlohmann_jsonConfigVersion.cmake" <<CM
set(PACKAGE_VERSION "${nlohmann_version:-3.11.2}")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
CM

# CMake keeps what pkg-config found in its cache: libraries built afresh
# into a new folder need a fresh configure, or the page links the old ones.
if [[ -f "$OUT/CMakeCache.txt" && "$(cat "$OUT/.libraries" 2>/dev/null)" != "$PREFIX" ]]; then
  rm -rf "$OUT/CMakeCache.txt" "$OUT/CMakeFiles"
fi
mkdir -p "$OUT"
echo "$PREFIX" >"$OUT/.libraries"

# Only these .pc files: the system's would hand the desktop's libraries to the wasm link.
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$EXTRA/pkgconfig"
export PKG_CONFIG_PATH=""
emcmake cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE="${WEB_BUILD_TYPE:-MinSizeRel}" -DJK_BUILD_TESTS=OFF -DJK_BUILD_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
  -DCMAKE_MODULE_PATH="$ROOT/web/cmake" -Dnlohmann_json_DIR="$EXTRA/cmake" >"$OUT/configure.log" 2>&1 ||
  { cat "$OUT/configure.log" >&2; exit 1; }
cmake --build "$OUT" -j "$JOBS" --target junction-keeper-web
echo "web: built $OUT/index.html in $((SECONDS - started)) s" >&2
