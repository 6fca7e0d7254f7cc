#!/usr/bin/env bash
# Installs the Debian packages a command needs, and only those that are missing; configures and
# builds. Sourced by ./run, ./test and the browser test; safe to run again and again. Everything
# it says goes to standard error, so a command's own output stays its own.
set -euo pipefail

talvik_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What each command uses, beyond what the one before it in the list uses.
talvik_build_packages=(cmake ninja-build g++ lld ccache llvm libpng-dev nlohmann-json3-dev libcpp-httplib-dev
  # The simulated screens' text: FreeType and the metric-compatible faces the machines draw with
  # (Wine's MS Sans Serif and Tahoma, Liberation Sans for Arial, DejaVu Sans where one is missing).
  libfreetype-dev fonts-wine fonts-liberation2 fonts-dejavu-core)
talvik_test_packages=(libgtest-dev libgmock-dev libbenchmark-dev)
talvik_fuzz_packages=(clang lld libclang-rt-14-dev)
talvik_tidy_packages=(clang-tidy)

talvik_say() {
  echo "setup: $*" >&2
}

talvik_missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

# Installs those of the given Debian packages that are missing, for the purpose named first;
# through sudo when not root (without a password prompt when there is no terminal to ask on).
talvik_install_missing() {
  local purpose=$1
  shift
  local missing
  mapfile -t missing < <(talvik_missing_packages "$@")
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  talvik_say "installing the Debian packages $purpose needs: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      talvik_say "FAILED: packages are missing (${missing[*]}) and sudo is not available"
      return 1
    fi
    sudo=(sudo)
    [[ -t 0 ]] || sudo+=(-n)
  fi
  if ! "${sudo[@]}" apt-get update -q >&2; then
    talvik_say "FAILED: apt-get update"
    return 1
  fi
  if ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; then
    talvik_say "FAILED: apt-get install ${missing[*]}"
    return 1
  fi
}

# The packages of one command: run (the simulator), test (every test and the benchmarks), fuzz,
# tidy (the static checks) or bench.
talvik_ensure_packages() {
  local packages=("${talvik_build_packages[@]}")
  local purpose
  case $1 in
    run) purpose="./run" ;;
    test) purpose="./test" && packages+=("${talvik_test_packages[@]}") ;;
    bench) purpose="./test --bench" && packages+=("${talvik_test_packages[@]}") ;;
    fuzz) purpose="./test --fuzz" && packages+=("${talvik_fuzz_packages[@]}") ;;
    tidy) purpose="./test --tidy" && packages+=("${talvik_test_packages[@]}" "${talvik_tidy_packages[@]}") ;;
    *)
      talvik_say "FAILED: no command '$1' to set up"
      return 1
      ;;
  esac
  talvik_install_missing "$purpose" "${packages[@]}"
}

# The Windows build (preset windows) and its tests under Wine, for ./test: Debian's mingw-w64
# with the POSIX thread model, 64-bit Wine with its own fonts, and Xvfb (with xauth) for Wine's
# screens.
talvik_windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth)

talvik_ensure_windows_deps() {
  talvik_install_missing "./test (the Windows programs, and their tests under Wine)" "${talvik_windows_packages[@]}"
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
  talvik_install_missing "the browser test (headless Chromium, driven from Node.js)" "${packages[@]}" || return 1
  local dir="$talvik_repo/tests/browser"
  (
    flock 9
    if [[ -f $dir/node_modules/.package-lock.json && ! $dir/package-lock.json -nt $dir/node_modules/.package-lock.json ]]; then
      exit 0
    fi
    talvik_say "installing playwright-core from npm (the browser test's driver of Chromium, as package-lock.json pins it) into $dir/node_modules"
    if ! (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >&2); then
      talvik_say "FAILED: npm ci in $dir"
      exit 1
    fi
  ) 9>"$dir/.install.lock"
}

# The engine line's test client: Debian's python3 with its python3-serial.
talvik_ensure_pyserial() {
  talvik_install_missing "the engine line's test client (python3-serial)" python3 python3-serial || return 1
  /usr/bin/python3 -c 'import serial' 2>/dev/null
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

# Configures the build of a preset, with any -D options given; the first time, it says so.
talvik_configure() {
  local preset=$1
  shift
  local dir="$talvik_repo/build"
  [[ $preset == default ]] || dir="$talvik_repo/build-$preset"
  [[ -f $dir/CMakeCache.txt ]] || talvik_say "configuring the build in $dir (preset $preset)"
  if ! (cd "$talvik_repo" && cmake --preset "$preset" -DCMAKE_CXX_COMPILER_LAUNCHER="$(talvik_compiler_launcher)" "$@" >/dev/null); then
    talvik_say "FAILED: cmake configure (preset $preset); run 'cmake --preset $preset' to see why"
    return 1
  fi
}

# Builds a preset, showing the build's progress; arguments go to cmake --build (--target X).
talvik_build() {
  local preset=$1
  shift
  # One compile job a core unless TALVIK_BUILD_JOBS says otherwise (on a shared machine).
  if ! (cd "$talvik_repo" && cmake --build --preset "$preset" --parallel "${TALVIK_BUILD_JOBS:-$(nproc)}" "$@" >&2); then
    talvik_say "FAILED: build (preset $preset)"
    return 1
  fi
}
