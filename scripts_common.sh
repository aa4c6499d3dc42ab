# Shared by test.sh and run.sh: install what the build needs, then configure and build.
PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev firebird-dev libfbclient2 firebird3.0-server-core
firebird3.0-server firebird3.0-utils libjpeg62-turbo-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk poppler-utils xvfb"
PACKAGES="$PACKAGES clang libclang-rt-14-dev qt6-translations-l10n x11-utils strace"

care_install_packages() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# care_build DIR [cmake options...]
care_build() {
    local dir=$1; shift
    cmake -S "$CARE_ROOT" -B "$CARE_ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$CARE_ROOT/$dir" --parallel
}
