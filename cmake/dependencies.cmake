# Every library is a Debian package from scripts/packages.txt. The header-only ones need no lookup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(FMT REQUIRED fmt)
pkg_check_modules(HASHES REQUIRED libcrypto libxcrypt zlib)
pkg_check_modules(XML REQUIRED pugixml)
pkg_check_modules(SDL REQUIRED sdl2 SDL2_image)
# Shaping, the order of mixed directions and the breaks between graphemes; only host/draw includes them.
pkg_check_modules(SHAPING REQUIRED harfbuzz freetype2 icu-uc)
pkg_check_modules(FONTCONFIG REQUIRED fontconfig)
pkg_check_modules(CURL REQUIRED libcurl)
pkg_check_modules(SQLITE REQUIRED sqlite3)
pkg_check_modules(HTTPLIB REQUIRED cpp-httplib)
find_library(BOX2D_LIBRARY box2d REQUIRED)
find_library(SQLITECPP_LIBRARY SQLiteCpp REQUIRED)
