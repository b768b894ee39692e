# Shared set-up for script/play and script/test, sourced by both: installs the
# Debian packages that are missing (through sudo when not root) and nothing
# else, and knows the build's common settings.

# Packages needed to build and play; the server's libraries (its HTTP, JSON,
# SQLite, PostgreSQL's client, SHA-256) and libcurl for the window's shared
# experiment come with them.
build_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libfreetype-dev
  fonts-pc fonts-pc-extra libpng-dev libboost-math-dev libcairo2-dev libboost-dev
  nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev libcurl4-openssl-dev)
# Packages needed only to test: the test and benchmark libraries, the format
# checker, clang for the fuzzers, the X tools of the real-window tests, and
# cairo with a font for the walk simulation's histogram.
# The server's tests run a PostgreSQL cluster of their own (postgresql), and
# its benchmark compares cpp-httplib with Boost.Beast.
test_packages=(clang clang-format libgtest-dev googletest libbenchmark-dev libxtst-dev
  xvfb xdotool x11-xkb-utils jwm desktop-file-utils man-db libcairo2-dev fonts-dejavu-core
  postgresql libcpp-httplib-dev)

# Packages of the Debian package's build and check (script/package, and the
# test that unpacks the package): dpkg-shlibdeps and lintian.
package_packages=(dpkg-dev lintian)

# Packages of the page's build (script/web) and its browser tests: Debian's
# Emscripten, Terser for its scripts, and Chromium for the tests, driven by
# puppeteer-core from npm.
web_packages=(emscripten chromium terser)

# Packages of the Windows build (script/windows) and its tests under Wine:
# the cross compiler, Wine, and zip for the download.
windows_packages=(mingw-w64 wine wine64 zip)

# Runs Wine quietly in a prefix of the build's own (made on first use), and
# never offers to install Mono or Gecko, which the game needs neither of.
wine_environment() {
  export WINEPREFIX="$PWD/$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# Makes the Wine prefix that wine_environment names, if it is not made yet,
# and waits until Wine has written it whole.
prepare_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Wine could not make its prefix in $WINEPREFIX" >&2
    return 1
  fi
}

# Keeps the prefix's Wine server up until the calling shell ends, so that the
# many short test programs never start while it is going away (which fails
# some of them at random on a busy machine). Debian's wineserver script asks
# for no persistence of its own, hence the explicit -p. Wine's own services
# start with the first program and live as long as the server: they are
# started here, on /dev/null, since started by a test program they would keep
# its output open and whoever reads it (the tests' discovery) would wait for
# its end until a timeout.
keep_wine_server_up() {
  wineserver -p >/dev/null 2>&1 || true
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# MIND_NUDGE_JOBS limits the parallel build and test jobs (default: every core).
jobs=${MIND_NUDGE_JOBS:-$(nproc)}

# Installs those of the named packages that are not installed yet. A machine
# that has them all is left alone: no apt-get update, no questions.
ensure_packages() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ]; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages (${missing[*]}) and no sudo: install them as root." >&2
      return 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
}

# The options build/ is configured with by both commands. script/test adds its
# tests and benchmarks; script/play names neither, so the cache keeps what the
# last configure set and neither command undoes the other's build.
build_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)

# Configures a build directory with the given options: Ninja's files the first
# time, and each time after it the options given are set again in its cache
# (the others keep their cached values).
# Usage: configure_build DIR [cmake options...]
configure_build() {
  local dir=$1
  shift
  if [ -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "$@"
  else
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
}

# The page's site as the server serves it (script/server, script/package),
# once script/web has built it: build-web/site/. Prints the folder.
page_site() {
  if [ ! -f build-web/site/index.html ]; then
    echo "no page in build-web/site/: script/web builds it" >&2
    return 1
  fi
  echo "$PWD/build-web/site"
}
