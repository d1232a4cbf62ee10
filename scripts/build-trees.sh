# The build trees that scripts/setup.sh and scripts/test.sh make, each with its flags; sourced by
# both, so that a tree is configured the same whichever script makes it.
#   release   the bundle, the tests, the benchmarks and the tools (Release)
#   sanitize  the tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a bundle
#             built with them for the SDK host's tests (tests/sdkhost)
#   tsan      the processor, engine and generator tests under ThreadSanitizer (no window), and a
#             bundle built with it for the SDK host's tests

tree_flags() {
    case "$1" in
        release) echo "-DCMAKE_BUILD_TYPE=Release" ;;
        sanitize) echo "-DCMAKE_BUILD_TYPE=Debug -DZELKOR_SANITIZE=ON" ;;
        tsan) echo "-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKOR_SANITIZE=thread" ;;
        *)
            echo "unknown build tree: $1" >&2
            return 1
            ;;
    esac
}

# Configures build/NAME if it has not been yet, then brings it up to date on every core: a tree
# that is missing is built whole, a stale one only where the sources changed, a fresh one costs
# a check.
build_tree() {
    local dir="build/$1" flags
    flags=$(tree_flags "$1")
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        # shellcheck disable=SC2086 # the flags are separate words
        cmake -S . -B "$dir" $flags
    fi
    cmake --build "$dir" -j"$(nproc)"
}
