# Peer libraries used as oracles by the suites (never linked into the game).
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(stormrend_tests PRIVATE ZLIB::ZLIB PNG::PNG PkgConfig::LIBDEFLATE PkgConfig::PIXMAN)
