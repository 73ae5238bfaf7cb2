#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf, SDL2_image, FreeType and OpenSSL's libcrypto for WebAssembly from
# Debian's own source packages, once per set of versions, and prints the install prefix.
#
# Emscripten's SDL ports download their sources, which this network does not allow, so the
# libraries come from `apt-get source` through a deb-src list of our own: the system's apt
# configuration is only read, never changed.
#
#   scripts/web/build-deps.sh            -> prints e.g. ~/.cache/junction-keeper-web/<versions>
#   JK_WEB_CACHE=/some/dir ...           -> cache somewhere else (CI keeps this folder)
set -euo pipefail

CACHE_ROOT="${JK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/junction-keeper-web}"
JOBS="${JOBS:-$(nproc)}"
SUITE="${JK_WEB_DEBIAN_SUITE:-bookworm}"
MIRROR="${JK_WEB_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
SECURITY="${JK_WEB_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}"
PACKAGES=(libsdl2 libsdl2-ttf libsdl2-image freetype openssl)

log() { echo "build-deps: $*" >&2; }
need() { command -v "$1" >/dev/null || { log "$1 not found ($2)"; exit 1; }; }
need emcmake "install Debian's emscripten"
need apt-get "Debian's apt"
need dpkg-source "install dpkg-dev"

APT_DIR="$CACHE_ROOT/apt"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/archives/partial"
cat >"$APT_DIR/sources.list" <<EOF
deb-src $MIRROR $SUITE main
deb-src $MIRROR $SUITE-updates main
deb-src $SECURITY $SUITE-security main
EOF
# Our own list, lists folder and cache; no lock on the system's apt, so no root needed.
APT=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
     -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR"
     -o "Dir::Cache::archives=$APT_DIR/archives" -o Debug::NoLocking=1 -o "APT::Sandbox::User=$(id -un)")

# SDL2_ttf's and SDL2_image's CMake install no pkg-config file for Emscripten; the game's
# CMake asks pkg-config for them, as on the desktop.
write_pc() {  # prefix
  local pc="$1/lib/pkgconfig" ttf image
  ttf="$(sed -n 's/^SDL2_ttf \([0-9.]*\).*/\1/p;s/.*VERSION \([0-9.]*\).*/\1/p' "$1/lib/cmake/SDL2_ttf/SDL2_ttfConfigVersion.cmake" 2>/dev/null | head -1)"
  image="$(sed -n 's/.*VERSION \([0-9.]*\).*/\1/p' "$1/lib/cmake/SDL2_image/SDL2_imageConfigVersion.cmake" 2>/dev/null | head -1)"
  printf '%s\n' "prefix=$1" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' 'Name: SDL2_ttf' \
    'Description: TrueType fonts for SDL2' "Version: ${ttf:-2.20.1}" 'Requires: sdl2 freetype2' \
    'Libs: -L${libdir} -lSDL2_ttf' 'Cflags: -I${includedir}/SDL2' >"$pc/SDL2_ttf.pc"
  printf '%s\n' "prefix=$1" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' 'Name: SDL2_image' \
    'Description: image loading for SDL2' "Version: ${image:-2.6.3}" 'Requires: sdl2' \
    'Libs: -L${libdir} -lSDL2_image' 'Cflags: -I${includedir}/SDL2' >"$pc/SDL2_image.pc"
}

EM_VERSION="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')"

if ! apt-get "${APT[@]}" -qq update >"$APT_DIR/update.log" 2>&1; then
  # Offline: a previous build is still good.
  if [[ -e "$CACHE_ROOT/current/.done" ]]; then
    log "cannot reach Debian's sources; using the last build"
    write_pc "$(readlink -f "$CACHE_ROOT/current")"
    readlink -f "$CACHE_ROOT/current"
    exit 0
  fi
  cat "$APT_DIR/update.log" >&2
  exit 1
fi

# Each package's newest version that the mirror really serves (a security mirror can
# list a version before it holds its files); the files are kept for later runs.
DL="$CACHE_ROOT/sources"
mkdir -p "$DL"
declare -A VERSION DSC
key="em$EM_VERSION"
for p in "${PACKAGES[@]}"; do
  mapfile -t versions < <(apt-cache "${APT[@]}" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' |
                          sort -u | sort -r -V)
  for v in "${versions[@]}"; do
    dsc="$DL/${p}_${v#*:}.dsc"
    if [[ ! -f "$dsc" ]]; then
      (cd "$DL" && apt-get "${APT[@]}" -qq source --download-only "$p=$v" >"$DL/$p.log" 2>&1) ||
        { rm -f "$dsc"; continue; }
    fi
    [[ -f "$dsc" ]] && { VERSION[$p]="$v"; DSC[$p]="$dsc"; break; }
  done
  [[ -n "${VERSION[$p]:-}" ]] || { cat "$DL/$p.log" >&2 2>/dev/null; log "cannot fetch the source of $p"; exit 1; }
  key+="_${p#lib}-${VERSION[$p]//[^A-Za-z0-9.+~-]/}"
done
PREFIX="$CACHE_ROOT/$key"
if [[ -e "$PREFIX/.done" ]]; then
  write_pc "$PREFIX"
  ln -sfn "$key" "$CACHE_ROOT/current"
  echo "$PREFIX"
  exit 0
fi

log "building into $PREFIX"
started=$SECONDS
rm -rf "$PREFIX"
SRC="$PREFIX/src"
LOGS="$PREFIX/logs"
mkdir -p "$SRC" "$LOGS"
for p in "${PACKAGES[@]}"; do
  # Unpacking applies Debian's own patches.
  (cd "$SRC" && dpkg-source --no-check -x "${DSC[$p]}" >"$LOGS/unpack-$p.log" 2>&1) ||
    { cat "$LOGS/unpack-$p.log" >&2; exit 1; }
done
srcdir() { find "$SRC" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

CMAKE_COMMON=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
              -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -Wno-dev)

cmake_build() {  # name source-dir cmake-args...
  local name="$1" dir="$2"; shift 2
  local b="$PREFIX/build/$name"
  { emcmake cmake -S "$dir" -B "$b" "${CMAKE_COMMON[@]}" "$@" &&
    cmake --build "$b" -j "$JOBS" && cmake --install "$b"; } >"$LOGS/$name.log" 2>&1 ||
    { tail -40 "$LOGS/$name.log" >&2; log "$name failed (see $LOGS/$name.log)"; return 1; }
  log "$name built ($((SECONDS - started)) s)"
}

build_sdl2() {
  cmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}
build_freetype() {
  # Only the TrueType outlines: Roboto needs neither compression nor PNG glyphs.
  cmake_build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_ttf() {
  cmake_build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_image() {
  # stb_image for PNG and JPEG, the built-in nanosvg for our SVG art; nothing else.
  local dir; dir="$(srcdir libsdl2-image)"
  local extra=()
  [[ -f "$dir/stb_image.h" || -f "$dir/src/stb_image.h" ]] || extra+=(-DCMAKE_C_FLAGS="-I$PREFIX/stb")
  if [[ ${#extra[@]} -gt 0 ]]; then
    mkdir -p "$PREFIX/stb"
    cp /usr/include/stb/stb_image.h "$PREFIX/stb/" 2>/dev/null ||
      { log "SDL2_image's source lacks stb_image.h: install libstb-dev"; return 1; }
  fi
  cmake_build sdl2_image "$dir" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF "${extra[@]}"
}
build_crypto() {
  # libcrypto alone, without threads, assembly, sockets or loadable modules.
  local dir; dir="$(srcdir openssl)"
  local b="$PREFIX/build/openssl"
  rm -rf "$b" && mkdir -p "$PREFIX/build" && cp -r "$dir" "$b"
  (cd "$b" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared no-dso \
      no-engine no-sock no-ui-console no-afalgeng no-tests no-secure-memory no-async \
      --prefix="$PREFIX" --libdir=lib -Os &&
    make -j "$JOBS" build_libs && make install_dev) >"$LOGS/openssl.log" 2>&1 ||
    { tail -40 "$LOGS/openssl.log" >&2; log "openssl failed (see $LOGS/openssl.log)"; return 1; }
  log "libcrypto built ($((SECONDS - started)) s)"
}

# Three independent chains; the slow SDL2 configure overlaps the rest.
build_sdl2 & p1=$!
build_freetype & p2=$!
build_crypto & p3=$!
fail=0
wait $p1 || fail=1
wait $p2 || fail=1
[[ $fail == 0 ]] && { build_ttf & p4=$!; build_image & p5=$!; wait $p4 || fail=1; wait $p5 || fail=1; }
wait $p3 || fail=1
[[ $fail == 0 ]] || exit 1

write_pc "$PREFIX"
rm -rf "$PREFIX/build" "$SRC"   # only the installed headers and libraries are kept
echo "$((SECONDS - started))" >"$PREFIX/.seconds"
touch "$PREFIX/.done"
ln -sfn "$key" "$CACHE_ROOT/current"
log "all built in $((SECONDS - started)) s"
echo "$PREFIX"
