#!/usr/bin/env bash
# Builds the libraries of the web build with emcc from Debian's source
# packages into a per-machine cache, one prefix per set of versions:
#   scripts/web/libs.sh        prints the prefix (building it when missing)
# The cache is $BREACHLINE_WEB_CACHE, else ~/.cache/breachline-web.
set -euo pipefail
# Only the prefix goes to stdout; everything else is for the player to read.
exec 3>&1 1>&2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/debsrc.sh"

cache=${BREACHLINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/breachline-web}
# emcc checks its own set-up at every call, a quarter of a configure check's
# time; the build below fails plainly if the set-up is broken.
export EMCC_SKIP_SANITY_CHECK=1
jobs=${BL_JOBS:-$(nproc)}
mkdir -p "$cache"
debsrc_setup "$cache/apt"

PKGS=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3 openssl)
declare -A ver
key="emcc $(emcc -dumpversion) $(sha256sum "$here/libs.sh" | cut -c1-16)"
for p in "${PKGS[@]}"; do
  ver[$p]=$(debsrc_version "$p")
  key+=" $p=${ver[$p]}"
done
prefix="$cache/libs-$(echo "$key" | sha256sum | cut -c1-16)"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix" >&3
  exit 0
fi

# A library finished before an interruption is kept (its stamp in the prefix).
work="$cache/work"
mkdir -p "$work" "$prefix"
log="$cache/build.log"
: >>"$log"
echo "Building the web libraries into $prefix (log: $log)"
trap 'echo "building the web libraries failed; the end of $log:"; tail -n 20 "$log"; kill ${beside_sdl:-} 2>/dev/null' ERR

cm() {  # SOURCE_DIR [cmake options]
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$src/build-web" --parallel "$jobs" >>"$log" 2>&1
  cmake --install "$src/build-web" >>"$log" 2>&1
}

step() { echo "  $1 ${ver[$1]}" >&2; debsrc_unpack "$1" "${ver[$1]}" "$work" 2>>"$log"; }
built() { [ -f "$prefix/.built-$1" ]; }
done_() { touch "$prefix/.built-$1"; }

# The libraries that need no SDL build beside it: SDL's configure step alone
# takes minutes of one core, each of its checks a whole emcc link.
(
  log="$cache/build-beside-sdl.log"
  work="$work/beside-sdl"
  : >>"$log"
  if ! built freetype; then
    src=$(step freetype)
    cm "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
      -DFT_DISABLE_BROTLI=ON

    done_ freetype
  fi
  # The amalgamation is made on the host from the source tree, then compiled by emcc.
  if ! built sqlite3; then
    src=$(step sqlite3)
    (cd "$src" && ./configure --disable-tcl >>"$log" 2>&1 && make -j"$jobs" sqlite3.c >>"$log" 2>&1)
    mkdir -p "$prefix/include" "$prefix/lib"
    emcc -O2 -c "$src/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED >>"$log" 2>&1
    emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
    cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"

    done_ sqlite3
  fi
  # libcrypto alone: no assembly, threads, sockets or engines in a page, and of
  # the algorithms only those the game uses (AES, MD5, SHA-1 and -2, HMAC,
  # PBKDF2, Base64) and what they stand on.
  ssl_unused=(no-aria no-bf no-blake2 no-camellia no-cast no-chacha no-cmac no-cms no-comp no-ct no-des no-dh
    no-dsa no-ec no-gost no-idea no-md4 no-mdc2 no-ocb no-ocsp no-poly1305 no-rc2 no-rc4 no-rmd160 no-scrypt
    no-seed no-siphash no-siv no-sm2 no-sm3 no-sm4 no-srp no-ts no-whirlpool no-cmp no-rfc3779 no-ssl no-tls
    no-dtls no-srtp no-legacy)
  if ! built openssl; then
    src=$(step openssl)
    (cd "$src" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-x32 no-asm no-threads no-shared no-dso \
      no-engine no-async no-sock no-tests no-ui-console no-afalgeng -static "${ssl_unused[@]}" \
      --prefix="$prefix" --libdir=lib >>"$log" 2>&1 &&
      make -j"$jobs" build_generated >>"$log" 2>&1 && make -j"$jobs" libcrypto.a >>"$log" 2>&1)
    cp "$src/libcrypto.a" "$prefix/lib/"
    cp -r "$src/include/openssl" "$prefix/include/"

    done_ openssl
  fi
) &
beside_sdl=$!
if ! built libsdl2; then
  src=$(step libsdl2)
  cm "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

  done_ libsdl2
fi
# SVG (our art) through its built-in loader, PNG through stb; nothing else.
if ! built libsdl2-image; then
  src=$(step libsdl2-image)
  cm "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

  done_ libsdl2-image
fi
# The game synthesises its sounds: no codec at all.
if ! built libsdl2-mixer; then
  src=$(step libsdl2-mixer)
  cm "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

  done_ libsdl2-mixer
fi
if ! wait "$beside_sdl"; then
  echo "building the web libraries failed; the end of $cache/build-beside-sdl.log:"
  tail -n 20 "$cache/build-beside-sdl.log"
  exit 1
fi
if ! built libsdl2-ttf; then
  src=$(step libsdl2-ttf)
  cm "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

  done_ libsdl2-ttf
fi
echo "$key" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix" >&3
