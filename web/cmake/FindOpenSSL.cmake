# The page seals its save with its own SHA-256 (web/Sha256.cpp), the one thing the desktop
# takes from OpenSSL, so it links no libcrypto: this stands in for CMake's FindOpenSSL in
# the web configure only (scripts/web/build.sh puts this folder on CMAKE_MODULE_PATH).
set(OpenSSL_FOUND TRUE)
set(OPENSSL_FOUND TRUE)
if(NOT TARGET OpenSSL::Crypto)
  add_library(OpenSSL::Crypto INTERFACE IMPORTED)
endif()
