# Compiler settings shared by every target built from our own sources.

add_library(zelkor_warnings INTERFACE)
target_compile_options(zelkor_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion
    -Werror)

# Single-precision results must not depend on the compiler fusing multiplies and adds:
# the factory presets and the engine's arithmetic depend on the order the code writes.
add_library(zelkor_fp_strict INTERFACE)
target_compile_options(zelkor_fp_strict INTERFACE -ffp-contract=off -fno-fast-math)

add_library(zelkor_sanitizers INTERFACE)
if(ZELKOR_SANITIZE STREQUAL "thread")
    target_compile_options(zelkor_sanitizers INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(zelkor_sanitizers INTERFACE -fsanitize=thread)
elseif(ZELKOR_SANITIZE)
    target_compile_options(zelkor_sanitizers INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(zelkor_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
