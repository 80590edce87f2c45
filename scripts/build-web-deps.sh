#!/usr/bin/env bash
# Builds the game's libraries for the browser from Debian's source packages with
# Debian's emscripten, into DEPS (default: the library cache, see web-env.sh):
# sources in src/, the installed libraries in prefix/.
# Each library is built once; a stamp file marks it done, so later runs reuse it.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-6}
# shellcheck source=scripts/web-env.sh
source "$ROOT/scripts/web-env.sh"
DEPS=${1:-$VORNIX_WEB_DEPS_CACHE}
mkdir -p "$DEPS"/{src,build,prefix,stamps}
DEPS=$(cd "$DEPS" && pwd)
PREFIX=$DEPS/prefix
# One build of the cache at a time: a second `make web` waits for the first.
exec 9>"$DEPS/.lock"
flock 9

# Sources from Debian (the deb-src entry comes from install-web-deps.sh).
fetch() {  # fetch SOURCE-PACKAGE: unpacks it once into src/, prints the folder
  # (its name is the package's and its version: libsdl2-2.26.5, not libsdl2-image-2.6.3)
  local package=$1
  local found
  found=$(find "$DEPS/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
  if [ -z "$found" ]; then
    (cd "$DEPS/src" && apt-get source -qq "$package" >/dev/null 2>&1) || {
      echo "build-web-deps: cannot fetch the source package $package" >&2
      exit 1
    }
    found=$(find "$DEPS/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
  fi
  echo "$found"
}

# A stamp names a library and the form it is built in: a changed recipe takes a new
# stamp name, so a cache made by an older recipe builds that library again.
done_already() { [ -f "$DEPS/stamps/$1" ]; }
mark_done() { touch "$DEPS/stamps/$1"; }

cmake_lib() {  # cmake_lib NAME SOURCE-DIR [CMAKE ARGS...]
  local name=$1 source=$2
  shift 2
  rm -rf "$DEPS/build/$name"
  emcmake cmake -S "$source" -B "$DEPS/build/$name" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS_RELEASE="$SMALL -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$SMALL -DNDEBUG" "$@" \
    >"$DEPS/build/$name.log" 2>&1 ||
    { tail -n 30 "$DEPS/build/$name.log"; exit 1; }
  cmake --build "$DEPS/build/$name" -j "$JOBS" >>"$DEPS/build/$name.log" 2>&1 ||
    { tail -n 30 "$DEPS/build/$name.log"; exit 1; }
  cmake --install "$DEPS/build/$name" >>"$DEPS/build/$name.log" 2>&1 ||
    { tail -n 30 "$DEPS/build/$name.log"; exit 1; }
}

step() { echo "web deps: $1"; }

# Every library is built for size: the download is the program, and none of them is
# where the game's frame time goes. (Stamps built this way end in -small.)
SMALL=-Oz

if ! done_already zlib-small; then
  step zlib
  src=$(fetch zlib)
  # Debian's zlib source leaves out the Windows files its CMake list names: configure.
  rm -rf "$DEPS/build/zlib"
  cp -a "$src" "$DEPS/build/zlib"
  (cd "$DEPS/build/zlib" && CFLAGS="$SMALL" emconfigure ./configure --static --prefix="$PREFIX" >configure.log 2>&1 &&
    emmake make -j "$JOBS" libz.a >make.log 2>&1 && emmake make install >install.log 2>&1) ||
    { tail -n 30 "$DEPS/build/zlib"/*.log; exit 1; }
  mark_done zlib-small
fi

if ! done_already libpng-small; then
  step libpng
  src=$(fetch libpng1.6)
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
  mark_done libpng-small
fi

if ! done_already freetype-small; then
  step freetype
  src=$(fetch freetype)
  # The game's fonts are TrueType outlines, none of them variable or in colour: the
  # other font formats and their hinters, the distance-field and SVG renderers and
  # the compressed and Mac font readers are left out. The autohinter stays (a font
  # without hinting instructions is hinted by it), and so does the monochrome renderer.
  rm -rf "$DEPS/build/freetype-src"
  cp -a "$src" "$DEPS/build/freetype-src"
  cat >"$DEPS/build/freetype-src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
  for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_MAC_FONTS \
    FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG \
    TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF; do
    sed -i "s|^#define $option\b|/* #undef $option */|" "$DEPS/build/freetype-src/include/freetype/config/ftoption.h"
  done
  cmake_lib freetype "$DEPS/build/freetype-src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON
  mark_done freetype-small
fi

if ! done_already sdl2-small; then
  step SDL2
  src=$(fetch libsdl2)
  # The browser draws through WebGL: no software renderer, no YUV textures, no
  # run-length encoded or 1-bit and 16-bit (RGB565) surfaces. The 8-bit blits stay:
  # paletted PNGs are converted through them.
  cmake_lib sdl2 "$src" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF \
    -DCMAKE_C_FLAGS="-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_N_RGB565=0"
  mark_done sdl2-small
fi

if ! done_already libwebp-small; then
  step libwebp
  src=$(fetch libwebp)
  cmake_lib libwebp "$src" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF -DWEBP_ENABLE_SIMD=OFF \
    -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_NEAR_LOSSLESS=OFF -DWEBP_USE_THREAD=OFF
  mark_done libwebp-small
fi

# The browser's pictures are WebP where that is smaller, else PNG (see
# scripts/web-resources.sh). Downloaded pictures (PNG or JPEG) are decoded by the
# browser itself (platform/web/engine/BrowserPictureCodec), so no JPEG decoder here.
if ! done_already sdl2_image-webp-nojpeg-small; then
  step SDL2_image
  src=$(fetch libsdl2-image)
  cmake_lib sdl2_image "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
    -Dwebp_LIBRARY="$PREFIX/lib/libwebp.a" -Dwebp_INCLUDE_PATH="$PREFIX/include"
  mark_done sdl2_image-webp-nojpeg-small
fi

if ! done_already sdl2_ttf-small; then
  step SDL2_ttf
  src=$(fetch libsdl2-ttf)
  cmake_lib sdl2_ttf "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
  mark_done sdl2_ttf-small
fi

# WAV, and Ogg Vorbis (the browser's sounds) through the stb_vorbis in its own source.
if ! done_already sdl2_mixer-ogg-small; then
  step SDL2_mixer
  src=$(fetch libsdl2-mixer)
  cmake_lib sdl2_mixer "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  mark_done sdl2_mixer-ogg-small
fi

# SQLite without what the game's SQL never asks for (every statement is in
# platform/store, platform/gameservices, platform/notifications, platform/houseads and
# game/statistics: tables with keys and CHECKs, upserts, subqueries, pragma_table_info,
# quick_check, user_version, journal modes including WAL, the backup API). Options that
# change the grammar only work when the parser is generated with them, so they go to
# configure too, which hands them to its parser and keyword generators.
SQLITE_OMIT="-DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTHORIZATION \
  -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA -DSQLITE_OMIT_COMPILEOPTION_DIAGS \
  -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_COMPOUND_SELECT -DSQLITE_OMIT_CTE -DSQLITE_OMIT_DATETIME_FUNCS \
  -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_EXPLAIN \
  -DSQLITE_OMIT_FLAG_PRAGMAS -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_INTROSPECTION_PRAGMAS \
  -DSQLITE_OMIT_JSON -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_REINDEX \
  -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_TRIGGER \
  -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_WINDOWFUNC"
if ! done_already sqlite-lean; then
  step SQLite
  src=$(fetch sqlite3)
  # The single-file form is generated from the source tree by its own native tools.
  rm -rf "$DEPS/build/sqlite-lean"
  mkdir -p "$DEPS/build/sqlite-lean"
  # shellcheck disable=SC2086  # one word per option
  (cd "$DEPS/build/sqlite-lean" && "$src/configure" --disable-tcl --disable-math --disable-json \
    CPPFLAGS="$SQLITE_OMIT" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { echo "build-web-deps: cannot make sqlite3.c" >&2; exit 1; }
  mkdir -p "$PREFIX/include" "$PREFIX/lib"
  # One thread, no extension loading: the browser gives neither.
  # shellcheck disable=SC2086
  emcc "$SMALL" -c "$DEPS/build/sqlite-lean/sqlite3.c" -o "$DEPS/build/sqlite-lean/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_MAX_EXPR_DEPTH=0 $SQLITE_OMIT
  rm -f "$PREFIX/lib/libsqlite3.a"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/build/sqlite-lean/sqlite3.o"
  cp "$DEPS/build/sqlite-lean/sqlite3.h" "$DEPS/build/sqlite-lean/sqlite3ext.h" "$PREFIX/include/"
  mark_done sqlite-lean
fi

# Only what the game asks of libcrypto (AES-256-CBC, MD5, SHA-1, SHA-256, HMAC,
# PBKDF2, Base64): the other algorithms, TLS and the legacy provider are left out,
# a third of the program's size; so are the error texts, the configuration file and
# the file names (nothing in the browser reads them). The game uses no public keys,
# certificates or key files, so the built-in providers offer no key management,
# signatures, key exchange, public-key encryption, encoders, decoders or stores (their
# query answers nothing for those), which lets the linker drop RSA, ASN.1 and PEM; and
# an error records no function name. Of the KDFs, MACs and digests only those the
# game calls stay (and SHA-2's family, which the random generator may take).
if ! done_already openssl-few-digests-ciphers-small; then
  step OpenSSL
  src=$(fetch openssl)
  rm -rf "$DEPS/build/openssl"
  cp -a "$src" "$DEPS/build/openssl"
  for table in deflt_keymgmt deflt_keyexch deflt_signature deflt_asym_cipher deflt_asym_kem deflt_encoder \
    deflt_decoder deflt_store base_encoder base_decoder base_store; do
    grep -q "^        return $table;" "$DEPS/build/openssl/providers/"{defltprov,baseprov}.c ||
      { echo "build-web-deps: OpenSSL's providers no longer answer with $table" >&2; exit 1; }
    sed -i "s/^        return $table;/        return NULL;/" "$DEPS/build/openssl/providers/"{defltprov,baseprov}.c
  done
  # Of the KDFs only PBKDF2, of the MACs only HMAC, and no SHA-3, SHAKE or KECCAK.
  sed -i -e '/^static const OSSL_ALGORITHM deflt_kdfs\[\] = {/,/^};/{/PROV_NAMES_PBKDF2\|NULL, NULL, NULL\|^static\|^};/!d}' \
    -e '/^static const OSSL_ALGORITHM deflt_macs\[\] = {/,/^};/{/PROV_NAMES_HMAC\|NULL, NULL, NULL\|^static\|^};/!d}' \
    -e '/^static const OSSL_ALGORITHM deflt_digests\[\] = {/,/^};/{/SHA3_\|KECCAK\|keccak\|SHAKE/d}' \
    "$DEPS/build/openssl/providers/defltprov.c"
  for kept in ossl_kdf_pbkdf2_functions ossl_hmac_functions ossl_sha1_functions ossl_sha256_functions \
    ossl_md5_functions; do
    grep -q "$kept" "$DEPS/build/openssl/providers/defltprov.c" ||
      { echo "build-web-deps: OpenSSL's default provider lost $kept" >&2; exit 1; }
  done
  ! grep -q 'ossl_kdf_hkdf_functions\|ossl_kmac128_functions\|ossl_sha3_256_functions' \
    "$DEPS/build/openssl/providers/defltprov.c" ||
    { echo "build-web-deps: OpenSSL's default provider's tables are not as expected" >&2; exit 1; }
  sed -i 's/^#define OPENSSL_FUNC __func__$/#define OPENSSL_FUNC ""/' "$DEPS/build/openssl/include/openssl/macros.h"
  (cd "$DEPS/build/openssl" &&
    ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-afalgeng \
      no-tests no-ui-console no-aria no-bf no-blake2 no-camellia no-cast no-chacha no-cmac no-cms \
      no-comp no-ct no-des no-dh no-dsa no-dtls no-ec no-ec2m no-gost no-idea no-md4 no-mdc2 no-ocb \
      no-ocsp no-poly1305 no-rc2 no-rc4 no-rmd160 no-scrypt no-seed no-siphash no-siv no-sm2 no-sm3 \
      no-sm4 no-sock no-srp no-srtp no-ssl no-tls no-ts no-whirlpool no-legacy no-cmp no-rfc3779 \
      no-err no-autoerrinit no-autoload-config no-filenames no-async no-psk no-cached-fetch \
      --prefix="$PREFIX" --libdir=lib "$SMALL" \
      CC=emcc AR=emar RANLIB=emranlib >configure.log 2>&1 &&
    make -j "$JOBS" build_libs >make.log 2>&1 && make install_dev >install.log 2>&1) ||
    { tail -n 30 "$DEPS/build/openssl"/*.log; exit 1; }
  mark_done openssl-few-digests-ciphers-small
fi

# Header-only libraries come from the desktop's Debian packages as they are.
if ! done_already headers; then
  step "nlohmann-json and CLI11 headers"
  cp -r /usr/include/nlohmann /usr/include/CLI "$PREFIX/include/"
  mark_done headers
fi

echo "web deps: ready in $PREFIX"
