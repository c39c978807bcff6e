# 64-bit Windows, cross-built on Debian with MinGW-w64's GCC in its posix thread model
# (g++-mingw-w64-x86-64-posix), which has std::thread and std::mutex. Programs of the build run
# under wine, which Debian's wine64 brings; so does ctest, in front of every test that is one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(toolchain_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${toolchain_prefix}-windres)
# Programs from the build machine; libraries, headers and packages from the target's root, and
# from the folders the build is given in CMAKE_PREFIX_PATH (Qt for Windows).
set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_prefix} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
