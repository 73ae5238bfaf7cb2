#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf, SDL2_image and FreeType for WebAssembly from Debian's own source
# packages, once per set of versions, and prints the install prefix.
#
# Emscripten's SDL ports download their sources, which this network does not allow, so the
# libraries come from `apt-get source` through a deb-src list of our own: the system's apt
# configuration is only read, never changed. SDL2, FreeType, SDL2_ttf and SDL2_image are
# compiled from a list of their source files, as emscripten's own ports do (their CMake
# configure alone takes minutes on a small machine). The page hashes its save with its own
# SHA-256 (web/Sha256.cpp), so no OpenSSL.
#
#   scripts/web/build-deps.sh            -> prints e.g. ~/.cache/junction-keeper-web/<versions>
#   JK_WEB_CACHE=/some/dir ...           -> cache somewhere else (CI keeps this folder)
set -euo pipefail

CACHE_ROOT="${JK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/junction-keeper-web}"
JOBS="${JOBS:-$(nproc)}"
SUITE="${JK_WEB_DEBIAN_SUITE:-bookworm}"
MIRROR="${JK_WEB_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
SECURITY="${JK_WEB_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}"
PACKAGES=(libsdl2 libsdl2-ttf libsdl2-image freetype)

log() { echo "build-deps: $*" >&2; }
need() { command -v "$1" >/dev/null || { log "$1 not found ($2)"; exit 1; }; }
need emcc "install Debian's emscripten"
need make "install make"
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

# The game's CMake asks pkg-config for the libraries, as on the desktop; the files are
# written again on every run, so a cache folder that moved still points at itself.
header_version() {  # header prefix-of-macros -> 2.26.5
  local h="$1" m="$2"
  printf '%s.%s.%s' "$(sed -n "s/^#define ${m}MAJOR[_A-Z]* *\([0-9]*\).*/\1/p" "$h" | head -1)" \
    "$(sed -n "s/^#define ${m}MINOR[_A-Z]* *\([0-9]*\).*/\1/p" "$h" | head -1)" \
    "$(sed -n "s/^#define ${m}\(PATCH\|PATCHLEVEL\|MICRO\)[_A-Z]* *\([0-9]*\).*/\2/p" "$h" | head -1)"
}
write_pc() {  # prefix
  local p="$1" pc="$1/lib/pkgconfig"
  mkdir -p "$pc"
  pcfile() {  # name description version requires libs cflags
    printf '%s\n' "prefix=$p" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' "Name: $1" \
      "Description: $2" "Version: $3" "Requires: $4" "Libs: -L\${libdir} $5" "Cflags: $6" >"$pc/$1.pc"
  }
  pcfile sdl2 'Simple DirectMedia Layer' "$(header_version "$p/include/SDL2/SDL_version.h" SDL_)" '' \
    '-lSDL2' '-I${includedir} -I${includedir}/SDL2'
  pcfile freetype2 'FreeType font engine' "$(header_version "$p/include/freetype2/freetype/freetype.h" FREETYPE_)" '' \
    '-lfreetype' '-I${includedir}/freetype2'
  pcfile SDL2_ttf 'TrueType fonts for SDL2' "$(header_version "$p/include/SDL2/SDL_ttf.h" SDL_TTF_)" 'sdl2 freetype2' \
    '-lSDL2_ttf' '-I${includedir}/SDL2'
  pcfile SDL2_image 'image loading for SDL2' "$(header_version "$p/include/SDL2/SDL_image.h" SDL_IMAGE_)" 'sdl2' \
    '-lSDL2_image' '-I${includedir}/SDL2'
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
# A change to this recipe builds afresh, as a new Debian revision does.
key="em$EM_VERSION-r$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-8)"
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

# clang itself with the flags emcc would give it: emcc starts Python for every file, which
# costs more than compiling most of them.
LLVM="$(em-config LLVM_ROOT 2>/dev/null || true)"
EMCFLAGS="$(emcc --cflags 2>/dev/null | sed 's/-target \([^ ]*\)/--target=\1/' || true)"
if [[ -x "$LLVM/clang" && -x "$LLVM/llvm-ar" && "$EMCFLAGS" == *wasm32* ]]; then
  CC=("$LLVM/clang" $EMCFLAGS); AR="$LLVM/llvm-ar"; RANLIB="$LLVM/llvm-ranlib"
else
  CC=(emcc); AR=emar; RANLIB=emranlib
fi
CC_FLAGS=(-Os -w -DNDEBUG)

# One Makefile for the four libraries' objects, so make spreads all of them over the cores.
MK="$PREFIX/build/objects.mk"
mkdir -p "$PREFIX/build" "$PREFIX/lib" "$PREFIX/include/SDL2"
: >"$MK"
echo "CC = ${CC[*]}" >>"$MK"
echo "AR = $AR" >>"$MK"
objects() {  # lib flags-variable source...
  local lib="$1" flags="$2" src obj list=()
  shift 2
  for src in "$@"; do
    obj="$PREFIX/build/$lib/${src#"$SRC"/}.o"
    list+=("$obj")
    printf '%s: %s\n\t@mkdir -p $(@D) && $(CC) $(%s) -c $< -o $@\n' "$obj" "$src" "$flags" >>"$MK"
  done
  printf '%s/lib/lib%s.a: %s\n\t@rm -f $@ && $(AR) rcs $@ $^\nall: %s/lib/lib%s.a\n' \
    "$PREFIX" "$lib" "${list[*]}" "$PREFIX" "$lib" >>"$MK"
}

# SDL2: the core and the browser's back ends (its own SDL_config_emscripten.h says which),
# without threads; every subsystem's own files, so a newer Debian revision's new files come too.
sdl="$(srcdir libsdl2)"
sdl_sources=("$sdl"/src/*.c)
for d in atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power render sensor \
         stdlib thread timer video audio/emscripten audio/dummy audio/disk video/emscripten video/yuv2rgb \
         render/opengles2 render/software joystick/emscripten haptic/dummy sensor/dummy loadso/dlopen \
         thread/generic timer/unix filesystem/emscripten power/emscripten locale/emscripten misc/emscripten; do
  sdl_sources+=("$sdl/src/$d"/*.c)
done
cp "$sdl"/include/*.h "$PREFIX/include/SDL2/"
echo "SDL_FLAGS = ${CC_FLAGS[*]} -I$PREFIX/include/SDL2" >>"$MK"
objects SDL2 SDL_FLAGS "${sdl_sources[@]}"

# FreeType: TrueType outlines, the smooth rasteriser and the stroker SDL2_ttf uses for
# outlines; no compressed fonts, bitmap formats, PostScript fonts or auto-hinter.
ft="$(srcdir freetype)"
cat >"$ft/include/freetype/config/ftmodule.h" <<'H'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
H
for o in USE_ZLIB USE_LZW USE_BZIP2 USE_PNG USE_HARFBUZZ USE_BROTLI MAC_FONTS SVG; do
  sed -i "s|^#define FT_CONFIG_OPTION_$o\b|/* & */|" "$ft/include/freetype/config/ftoption.h"
done
mkdir -p "$PREFIX/include/freetype2"
cp -r "$ft/include/." "$PREFIX/include/freetype2/"
echo "FT_FLAGS = ${CC_FLAGS[*]} -DFT2_BUILD_LIBRARY -I$ft/include" >>"$MK"
objects freetype FT_FLAGS "$ft"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbitmap,ftglyph,ftstroke,ftsynth,ftmm}.c \
  "$ft"/src/{truetype/truetype,sfnt/sfnt,smooth/smooth}.c

ttf="$(srcdir libsdl2-ttf)"
cp "$ttf/SDL_ttf.h" "$PREFIX/include/SDL2/"
echo "TTF_FLAGS = ${CC_FLAGS[*]} -DTTF_USE_HARFBUZZ=0 -I$PREFIX/include/SDL2 -I$PREFIX/include/freetype2" >>"$MK"
objects SDL2_ttf TTF_FLAGS "$ttf/SDL_ttf.c"

# SDL2_image: PNG (stb_image) and our SVG art (nanosvg), BMP for SDL's own; PNG saving for
# screenshots. Every format's file is built, the ones not asked for compile to stubs.
image="$(srcdir libsdl2-image)"
[[ -f "$image/stb_image.h" ]] || cp /usr/include/stb/stb_image.h "$image/" 2>/dev/null ||
  { log "SDL2_image's source lacks stb_image.h: install libstb-dev"; exit 1; }
cp "$image/SDL_image.h" "$PREFIX/include/SDL2/"
echo "IMG_FLAGS = ${CC_FLAGS[*]} -DLOAD_PNG -DLOAD_SVG -DLOAD_BMP -DUSE_STBIMAGE -I$PREFIX/include/SDL2" >>"$MK"
mapfile -t image_sources < <(ls "$image"/IMG*.c | grep -v -e IMG_xxx.c -e IMG_WIC.c)
objects SDL2_image IMG_FLAGS "${image_sources[@]}"

build_libs() {
  make -f "$MK" -j "$JOBS" all >"$LOGS/libraries.log" 2>&1 ||
    { grep -B2 -A8 -m3 'error' "$LOGS/libraries.log" >&2; log "a library failed to compile (see $LOGS/libraries.log)"; return 1; }
  log "SDL2, FreeType, SDL2_ttf, SDL2_image built ($((SECONDS - started)) s)"
}

build_libs || exit 1

write_pc "$PREFIX"
rm -rf "$PREFIX/build" "$SRC"   # only the installed headers and libraries are kept
echo "$((SECONDS - started))" >"$PREFIX/.seconds"
touch "$PREFIX/.done"
ln -sfn "$key" "$CACHE_ROOT/current"
log "all built in $((SECONDS - started)) s"
echo "$PREFIX"
