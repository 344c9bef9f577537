# Cross-compiles for Windows with MinGW-w64. TOVRIN_ARCH is x64 or x86.

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVRIN_ARCH)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH root)

set(CMAKE_SYSTEM_NAME Windows)
if(TOVRIN_ARCH STREQUAL "x86")
  set(CMAKE_SYSTEM_PROCESSOR i686)
else()
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
endif()
set(triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR ${root}/scripts/wine ${TOVRIN_ARCH})

# scripts/setup builds libjpeg-turbo into build/deps.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triplet} ${root}/build/deps/${TOVRIN_ARCH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
