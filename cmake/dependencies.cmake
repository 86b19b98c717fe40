# Every dependency is a Debian package installed by tools/setup.sh.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(Protobuf REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
# Pinned: the farbling generator's stream is Abseil's Randen of this version.
find_package(absl 20220623 EXACT REQUIRED CONFIG)
find_package(benchmark QUIET)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(PSL REQUIRED IMPORTED_TARGET libpsl)
pkg_check_modules(SECP256K1 REQUIRED IMPORTED_TARGET libsecp256k1)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_path(MSGPACK_INCLUDE_DIR msgpack.hpp REQUIRED)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
# The embedded test server's HTTP library, built with the flags Debian used.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The renderer's script engine (SpiderMonkey) and HTML parser.
pkg_check_modules(MOZJS REQUIRED IMPORTED_TARGET mozjs-102)
# gcc takes the engine's stack roots for dangling pointers: a Rooted value
# puts its own address on the context's list of roots and takes it off
# again when it goes out of scope, which the warning cannot see.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(PkgConfig::MOZJS INTERFACE -Wno-dangling-pointer)
endif()
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
# The views toolkit paints with cairo and lays text out with pango.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo)
# JPEG images' pixels, for a canvas to draw.
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The stand-in for the system's text recognition reads pictures with it.
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract)
