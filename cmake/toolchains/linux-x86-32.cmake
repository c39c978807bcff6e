# 32-bit x86 Linux on a 64-bit Debian: gcc's multilib (g++-multilib) compiles and links for i386
# with -m32, and the 64-bit kernel runs the result as it is, so the tests run on the build machine.
# C as well as C++, since GoogleTest's own project enables both.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
# Libraries and CMake packages for i386 only: the machine's own x86_64 ones (an installed
# GoogleTest among them) would not link.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# Some kernels run no 32-bit program (ia32_emulation off, as on some virtual machines); there
# qemu's user mode (Debian's qemu-user) runs the tests' programs instead. The 32-bit loader,
# itself a program, tells which this machine is.
execute_process(COMMAND /lib32/ld-linux.so.2 --version RESULT_VARIABLE runs_i386
    OUTPUT_QUIET ERROR_QUIET)
if(NOT runs_i386 EQUAL 0)
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
endif()
