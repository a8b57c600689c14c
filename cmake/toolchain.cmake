set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

option(DEEPHAUL_WERROR "Treat warnings as errors" OFF)
set(DEEPHAUL_SANITIZE "" CACHE STRING "Comma-separated sanitizers to build with")

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -ffp-contract=off)
# g++ 12 raises these inside the standard library's own strings and optionals when optimising.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
if(DEEPHAUL_WERROR)
  add_compile_options(-Werror)
endif()

if(DEEPHAUL_SANITIZE)
  add_compile_options(-fsanitize=${DEEPHAUL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${DEEPHAUL_SANITIZE})
  # Every test program links the whole game with the sanitizers' bookkeeping; compressed line tables keep the build
  # folder a few gigabytes smaller, and stack traces read them as before.
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# Executables export their symbols, so that a stack trace in a log or a crash report names its functions in an
# optimised build too.
set(CMAKE_ENABLE_EXPORTS ON)

find_program(CCACHE ccache)
if(CCACHE)
  # Relative paths let several checkouts share one cache, precompiled header included.
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  add_compile_options(-fpch-preprocess)
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Thin archives: a one-file change does not copy its whole layer again.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")
