# Every dependency is a Debian package installed by scripts/install-deps.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The desktop host's window (mobrel-run --window): GLFW, with its EGL context.
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
# Its test plays a user's pointer and keys through the X server (XTest).
pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET xtst x11)

find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

find_library(TOLUA_LIBRARY NAMES tolua++5.1 REQUIRED)
find_path(TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
add_library(mobrel::tolua STATIC IMPORTED)
set_target_properties(mobrel::tolua PROPERTIES
  IMPORTED_LOCATION ${TOLUA_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TOLUA_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES PkgConfig::LUAJIT)

# Only the JNI headers are needed to build; the JVM itself is loaded at run time.
find_path(JNI_HEADER_DIR jni.h
  PATHS /usr/lib/jvm/java-17-openjdk-amd64/include /usr/lib/jvm/default-java/include
  REQUIRED NO_DEFAULT_PATH)
add_library(mobrel::jni_headers INTERFACE IMPORTED)
set_target_properties(mobrel::jni_headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${JNI_HEADER_DIR};${JNI_HEADER_DIR}/linux")

find_package(GTest REQUIRED)
if(MOBREL_BENCH AND MOBREL_SANITIZE STREQUAL "")
  find_package(benchmark REQUIRED)
endif()
