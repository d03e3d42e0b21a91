# Chooses the platform backends: SDL2 + FluidSynth/ALSA on Linux, plain Win32 + winmm on Windows.
if(WIN32)
  file(GLOB STORMREND_PLATFORM_SOURCES CONFIGURE_DEPENDS
    src/platform/*.cpp src/platform/win32/*.cpp)
  list(FILTER STORMREND_PLATFORM_SOURCES EXCLUDE REGEX "(midi_out_(fluidsynth|alsa)|desktop_posix)\\.cpp$")
  add_library(stormrend_platform STATIC ${STORMREND_PLATFORM_SOURCES})
  target_link_libraries(stormrend_platform PUBLIC stormrend_core winmm gdi32 user32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
  file(GLOB STORMREND_PLATFORM_SOURCES CONFIGURE_DEPENDS
    src/platform/*.cpp src/platform/sdl2/*.cpp)
  list(FILTER STORMREND_PLATFORM_SOURCES EXCLUDE REGEX "midi_out_winmm\\.cpp$")
  add_library(stormrend_platform STATIC ${STORMREND_PLATFORM_SOURCES})
  target_link_libraries(stormrend_platform PUBLIC stormrend_core PkgConfig::SDL2 PkgConfig::FLUIDSYNTH PkgConfig::ALSA)
endif()
target_compile_options(stormrend_platform PRIVATE ${STORMREND_WARNINGS})
