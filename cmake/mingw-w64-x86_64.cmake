# Cross-compiles for Windows x64 with Debian's MinGW-w64 (the POSIX-threads variant,
# whose C++ library has std::thread and std::mutex). Everything is linked statically, so
# the deliverables need no MinGW runtime DLL beside them.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# Libraries are looked for only among the MinGW ones (/usr/x86_64-w64-mingw32) and in the
# folders named by LORVANEQ_WINDOWS_PREFIX (where tools/windows.sh installs the libraries
# it builds from Debian's sources); programs that run during the build (JUCE's juceaide,
# the factory bank writer) come from the Linux side.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LORVANEQ_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LORVANEQ_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LORVANEQ_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LORVANEQ_MINGW_TRIPLET}-windres)

# Passed on to try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LORVANEQ_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${LORVANEQ_MINGW_TRIPLET} ${LORVANEQ_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libgcc, libstdc++ or winpthread DLL at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# JUCE comes from the Linux side: Debian's CMake package of it, whose juceaide runs on the
# build machine. Its modules are plain sources, compiled here for Windows.
if(NOT DEFINED JUCE_DIR)
    file(GLOB lorvaneq_juce_configs /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake /usr/lib/cmake/JUCE-*/JUCEConfig.cmake)
    if(lorvaneq_juce_configs)
        list(GET lorvaneq_juce_configs 0 lorvaneq_juce_config)
        get_filename_component(lorvaneq_juce_dir ${lorvaneq_juce_config} DIRECTORY)
        set(JUCE_DIR ${lorvaneq_juce_dir} CACHE PATH "Folder of Debian's JUCE CMake package")
    endif()
endif()

# Debian's MinGW zlib comes as a static and a DLL import library: take the static one.
set(ZLIB_USE_STATIC_LIBS ON)

# Windows programs built here (the factory bank writer during the build, the tests) run
# under Wine, in the Windows build's own Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine.sh)
