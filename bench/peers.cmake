# Peers measured side by side with our code (benchmarks only).
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
function(stormrend_bench_peers target)
  target_link_libraries(${target} PRIVATE ZLIB::ZLIB PNG::PNG PkgConfig::LIBDEFLATE PkgConfig::PIXMAN)
endfunction()
