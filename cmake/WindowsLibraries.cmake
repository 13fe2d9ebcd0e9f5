# Debian's JUCE takes zlib, libpng and libjpeg from the system instead of its own copies,
# on Windows too. The MinGW builds of them: Debian's libz-mingw-w64-dev, and libpng and
# libjpeg built from Debian's source packages by tools/windows.sh (in LORVANEQ_WINDOWS_PREFIX).
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

target_link_libraries(juce_core INTERFACE ZLIB::ZLIB)
target_link_libraries(juce_graphics INTERFACE PNG::PNG JPEG::JPEG)

# The free VST2 headers of Debian's fst-dev sit in the build machine's /usr/include, which
# the cross compiler does not search (and must not: its other headers are Linux's). Only
# their folder is made visible, through a link in the build folder.
find_path(LORVANEQ_FST_INCLUDE_DIR pluginterfaces/fst/aeffect.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT LORVANEQ_FST_INCLUDE_DIR)
    message(FATAL_ERROR "The VST2 headers of fst-dev (pluginterfaces/fst/aeffect.h) were not found")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fst-headers/pluginterfaces)
file(CREATE_LINK ${LORVANEQ_FST_INCLUDE_DIR}/pluginterfaces/fst ${CMAKE_BINARY_DIR}/fst-headers/pluginterfaces/fst SYMBOLIC)
include_directories(SYSTEM ${CMAKE_BINARY_DIR}/fst-headers)
