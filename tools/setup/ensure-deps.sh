#!/usr/bin/env bash
# Installs the Debian packages the kit builds with, and only those that are missing.
# Sourced by ./run and ./test; safe to run again and again.
set -euo pipefail

talvik_packages=(
  cmake ninja-build g++ clang lld llvm libclang-rt-14-dev clang-tidy ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev nlohmann-json3-dev libcpp-httplib-dev
  # The simulated screens' text: FreeType and the metric-compatible faces the machines draw with
  # (Wine's MS Sans Serif and Tahoma, Liberation Sans for Arial, DejaVu Sans where one is missing).
  libfreetype-dev fonts-wine fonts-liberation2 fonts-dejavu-core
)

talvik_missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

# Installs those of the given Debian packages that are missing; through sudo when not root
# (without a password prompt when there is no terminal to ask on).
talvik_install_missing() {
  local missing
  mapfile -t missing < <(talvik_missing_packages "$@")
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "setup: installing missing Debian packages: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: FAILED: packages are missing (${missing[*]}) and sudo is not available" >&2
      return 1
    fi
    sudo=(sudo)
    [[ -t 0 ]] || sudo+=(-n)
  fi
  if ! "${sudo[@]}" apt-get update -q; then
    echo "setup: FAILED: apt-get update" >&2
    return 1
  fi
  if ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    echo "setup: FAILED: apt-get install ${missing[*]}" >&2
    return 1
  fi
}

talvik_ensure_deps() {
  talvik_install_missing "${talvik_packages[@]}"
}

# The Windows build (preset windows) and its tests under Wine, for ./test: Debian's mingw-w64
# with the POSIX thread model, 64-bit Wine with its own fonts, and Xvfb (with xauth) for Wine's
# screens.
talvik_windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth)

talvik_ensure_windows_deps() {
  talvik_install_missing "${talvik_windows_packages[@]}"
}

# Whether the cross compiler of the windows preset is there.
talvik_windows_toolchain_present() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null
}

# The browser test's tools: Debian's Chromium, Node.js and npm (Debian's only where no node and
# npm are on the path already), and playwright-core from npm into tests/browser/node_modules as
# the committed lock file pins it. One npm install at a time, since both builds' tests may ask
# at once.
talvik_ensure_browser() {
  local packages=(chromium)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
  talvik_install_missing "${packages[@]}" || return 1
  local dir
  dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/browser" && pwd)"
  (
    flock 9
    if [[ -f $dir/node_modules/.package-lock.json && ! $dir/package-lock.json -nt $dir/node_modules/.package-lock.json ]]; then
      exit 0
    fi
    echo "setup: installing the browser test's npm packages into $dir/node_modules"
    if ! (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error); then
      echo "setup: FAILED: npm ci in $dir" >&2
      exit 1
    fi
  ) 9>"$dir/.install.lock"
}

# The compiler launcher every build gets: ccache, with its cache in the folder the set-up
# chooses (CCACHE_DIR when set, else talvik-ccache in the user's cache folder), shared by every
# clone and build folder of the tree: paths are taken relative to the clone (base_dir) and the
# build folder is left out of the hash, so the same compile in another clone is a hit. The
# sloppiness lets the test programs' precompiled header be cached. A fresh machine starts with
# an empty cache: ccache speeds repeated builds and CI's later steps, not the first build.
# TALVIK_CCACHE=0 builds without it (CCACHE_DISABLE=1 still passes through to ccache).
talvik_compiler_launcher() {
  if [[ ${TALVIK_CCACHE:-1} == 0 ]] || ! command -v ccache >/dev/null; then
    return 0
  fi
  local root dir
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  dir=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/talvik-ccache}
  printf '%s' "env;CCACHE_DIR=$dir;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=1;"
  printf '%s' "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
}

talvik_configure_and_build() {
  local preset=$1
  shift
  if ! cmake --preset "$preset" -DCMAKE_CXX_COMPILER_LAUNCHER="$(talvik_compiler_launcher)" >/dev/null; then
    echo "setup: FAILED: cmake configure (preset $preset); run 'cmake --preset $preset' to see why" >&2
    return 1
  fi
  # One compile job a core unless TALVIK_BUILD_JOBS says otherwise (on a shared machine).
  if ! cmake --build --preset "$preset" --parallel "${TALVIK_BUILD_JOBS:-$(nproc)}" "$@"; then
    echo "setup: FAILED: build (preset $preset)" >&2
    return 1
  fi
}
