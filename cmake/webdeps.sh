#!/usr/bin/env bash
# Builds the libraries the web build needs (zlib, libpng, libjpeg-turbo, FreeType,
# SDL2, SDL2_mixer, SDL2_ttf) as static WebAssembly libraries with Debian's
# Emscripten, from Debian's source packages. Emscripten's own ports would need
# the network; these need only the Debian mirror.
#
#   cmake/webdeps.sh
#
# Sources come from a private apt state whose only entry is a deb-src line for the
# main suite of the system's own Debian mirror (the security suite's source files are
# not served, so every package is pinned to the main suite's version). Each package
# is installed into its own prefix <cache>/wasm/<package>-<version>; a prefix with a
# .built stamp holding the same options is reused, so a second run only reads the
# package lists. The cache is $GLOAMRUN_WEBDEPS, else
# $XDG_CACHE_HOME/gloamrun-webdeps, else ~/.cache/gloamrun-webdeps; cmake/Web.cmake
# finds the prefixes there. At most two jobs: SDL2's configure alone is minutes.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${GLOAMRUN_WEBDEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/gloamrun-webdeps}
jobs=${WEBDEPS_JOBS:-2}
[ "$jobs" -gt 2 ] && jobs=2
arch=wasm
mkdir -p "$cache/$arch" "$cache/src" "$cache/apt"

# ---- private apt state with one deb-src entry ------------------------------
aptdir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o "Dir::Etc::SourceParts=$aptdir/none"
  -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache" -o "Dir::State::status=/var/lib/dpkg/status"
  -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")

main_suite_uri() { # codename: the first URI that serves the main suite
  local codename=$1 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 paragraphs: print the URIs of a paragraph whose Suites list the codename
    awk -v s="$codename" 'BEGIN{RS="";FS="\n"} {
      uris="";ok=0
      for(i=1;i<=NF;i++){ if($i ~ /^URIs:/){sub(/^URIs:[ \t]*/,"",$i);uris=$i}
        if($i ~ /^Suites:/){n=split($i,a,/[ \t]+/);for(j=2;j<=n;j++) if(a[j]==s) ok=1} }
      if(ok && uris!=""){split(uris,u,/[ \t]+/);print u[1];exit}
    }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v s="$codename" '$1=="deb" { i=2; if($2 ~ /^\[/){while($i !~ /\]$/) i++; i++}
      if($(i+1)==s){print $i;exit} }' "$f"
  done
}

# What the system's own package lists say today: when a point release or an
# `apt-get update` changes them, the private source lists are read again, so a
# version that the mirror no longer serves is never asked for.
system_state() {
  cat /var/lib/apt/lists/*Release 2>/dev/null | cksum | cut -d' ' -f1
}

ensure_apt() {
  if [ -s "$aptdir/sources.list" ] && ls "$aptdir"/lists/*Sources* >/dev/null 2>&1 &&
    [ "$(cat "$aptdir/system-state" 2>/dev/null)" = "$(system_state)" ]; then
    return 0
  fi
  local codename uri
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(main_suite_uri "$codename" | head -n1)
  [ -n "$uri" ] || { echo "webdeps: no Debian source list serves $codename" >&2; exit 1; }
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $codename main" >"$aptdir/sources.list"
  mkdir -p "$aptdir/none" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  echo "webdeps: deb-src $uri $codename main"
  apt-get "${apt_opts[@]}" -qq update
  system_state >"$aptdir/system-state"
}

refresh_apt() { # the lists are stale: read them again
  rm -f "$aptdir/system-state"
  rm -rf "$aptdir/lists"
  ensure_apt
}

src_version() { # source package name -> version in the main suite
  apt-cache "${apt_opts[@]}" showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -n1
}

fetch() { # package version -> unpacked source folder (printed)
  local pkg=$1 ver=$2 dir=$cache/src/$1-${2#*:}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_opts[@]}" -qq source --only-source "$pkg=$ver" >/dev/null) || return 1
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

prefix_list() { # the built prefixes, as a CMake list
  local p out=""
  for p in "$cache/$arch"/*/; do [ -f "$p.built" ] && out+="${out:+;}${p%/}"; done
  echo "$out"
}

build() { # package, cmake options...
  local pkg=$1; shift
  local ver prefix srcdir bdir options roots
  ver=$(src_version "$pkg")
  [ -n "$ver" ] || { echo "webdeps: $pkg has no source in the main suite" >&2; exit 1; }
  prefix=$cache/$arch/$pkg-${ver#*:}
  # The stamp holds the options and the compiler: other options build again.
  options="$* | $compiler"
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$options" ]; then
    echo "webdeps: $pkg $ver (cached)"
    return 0
  fi
  echo "webdeps: $pkg $ver: building"
  if ! srcdir=$(fetch "$pkg" "$ver"); then
    # The mirror moved on since the lists were read: read them and ask again.
    refresh_apt
    ver=$(src_version "$pkg")
    prefix=$cache/$arch/$pkg-${ver#*:}
    srcdir=$(fetch "$pkg" "$ver") || { echo "webdeps: cannot fetch the source of $pkg $ver" >&2; exit 1; }
  fi
  if declare -F "prepare_${pkg//[-.]/_}" >/dev/null; then "prepare_${pkg//[-.]/_}" "$srcdir"; fi
  bdir=$cache/build/$arch/$pkg-${ver#*:}
  rm -rf "$bdir" "$prefix"
  mkdir -p "$(dirname "$bdir")"
  # Only one version of a package stays: the build takes every prefix.
  find "$cache/$arch" -mindepth 1 -maxdepth 1 -name "$pkg-[0-9]*" -exec rm -rf {} +
  roots=$(prefix_list)
  # Emscripten's toolchain searches its own sysroot only: the prefixes built
  # before this one are added as roots.
  emcmake cmake -S "$srcdir" -B "$bdir" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_PREFIX_PATH="$roots" -DCMAKE_FIND_ROOT_PATH="$roots" "$@" >"$bdir.log" 2>&1 ||
    { tail -n 30 "$bdir.log" >&2; exit 1; }
  cmake --build "$bdir" -j "$jobs" >>"$bdir.log" 2>&1 &&
    cmake --install "$bdir" >>"$bdir.log" 2>&1 ||
    { tail -n 30 "$bdir.log" >&2; exit 1; }
  echo "$options" >"$prefix/.built"
  rm -rf "$bdir"
}

# Debian's zlib source leaves out win32/, which its CMake build names on every
# system but MinGW. Emscripten makes its shared library a static one too: only the
# static library keeps the name libz.a.
prepare_zlib() {
  [ -s "$1/win32/zlib1.rc" ] ||
    { mkdir -p "$1/win32" && printf '1 VERSIONINFO\nFILEVERSION 1,0,0,0\nBEGIN\nEND\n' >"$1/win32/zlib1.rc"; }
  sed -i 's/set_target_properties(zlib zlibstatic PROPERTIES OUTPUT_NAME z)/set_target_properties(zlibstatic PROPERTIES OUTPUT_NAME z)/' "$1/CMakeLists.txt"
}

command -v emcmake >/dev/null || { echo "webdeps: emcmake not found (Debian's emscripten package)" >&2; exit 1; }
compiler=$(emcc --version 2>/dev/null | sed -n 1p)
ensure_apt
build zlib
build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# No SIMD in WebAssembly; its type-size check misreads size_t under Emscripten.
build libjpeg-turbo -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE
# The system zlib: FreeType's own copy would clash with zlib's symbols.
build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
  -DFT_REQUIRE_ZLIB=ON
# SDL over the browser: video, rendering, audio, events, the Gamepad API, timers.
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_VULKAN=OFF -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF
# The game plays WAV effects and Ogg Vorbis music: SDL2_mixer's own stb_vorbis, nothing else.
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
echo "webdeps: ready in $cache/$arch"
