# Libraries from Debian's packages; each top-level folder links what it uses
# through a zs_link_<folder> function, called when its library is made.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(OpenSSL 3 REQUIRED)
pkg_check_modules(ZS_IMAGING REQUIRED IMPORTED_TARGET libpng libjpeg freetype2)
pkg_check_modules(ZS_STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(ZS_RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SOUNDTOUCH REQUIRED IMPORTED_TARGET soundtouch)
# Only to route the ALSA library's own error lines into our log; SDL loads ALSA itself.
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
find_package(box2d 2.4 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Window, input and drawing: SDL2 and OpenGL through libepoxy (EGL for display-less contexts).
pkg_check_modules(ZS_DISPLAY REQUIRED IMPORTED_TARGET sdl2 epoxy egl)
# Video decoding (the decoder thread of the media player).
pkg_check_modules(ZS_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)

function(zs_link_engine target)
  target_link_libraries(${target} PUBLIC nlohmann_json::nlohmann_json fmt::fmt Threads::Threads
    PkgConfig::ZS_IMAGING PkgConfig::ZS_STB)
  target_link_libraries(${target} PUBLIC PkgConfig::SNDFILE)
  target_link_libraries(${target} PUBLIC box2d::box2d)
  target_link_libraries(${target} PUBLIC PkgConfig::BULLET)
  target_link_libraries(${target} PUBLIC PkgConfig::ZS_RSVG)
  target_link_libraries(${target} PRIVATE PkgConfig::CURL)
  target_link_libraries(${target} PUBLIC OpenSSL::Crypto)
  target_link_libraries(${target} PUBLIC PkgConfig::SDL2 PkgConfig::SOUNDTOUCH)
  target_link_libraries(${target} PUBLIC PkgConfig::ZS_DISPLAY)
  if(ALSA_FOUND)
    target_link_libraries(${target} PRIVATE PkgConfig::ALSA)
    target_compile_definitions(${target} PRIVATE ZS_HAVE_ALSA=1)
  endif()
  target_link_libraries(${target} PUBLIC PkgConfig::ZS_FFMPEG)
  # Default content folder; the app and tests may point elsewhere. Given to the one file that reads it, so
  # that the rest compiles alike in every checkout and ccache shares it between them.
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/engine/storage/Folders.cpp TARGET_DIRECTORY ${target}
    APPEND PROPERTY COMPILE_DEFINITIONS ZS_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
endfunction()

# Test support: the loopback test servers (Debian ships cpp-httplib compiled, with a .pc file).
function(zs_link_testsupport target)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(${target} PUBLIC PkgConfig::HTTPLIB OpenSSL::SSL)
endfunction()

pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)

function(zs_link_foundation target)
  target_link_libraries(${target} PUBLIC PkgConfig::UTF8PROC OpenSSL::Crypto)
endfunction()

# The local results database.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

function(zs_link_learning target)
  target_link_libraries(${target} PUBLIC PkgConfig::SQLITE3)
endfunction()

# The desktop updater's XML configuration.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

function(zs_link_shell target)
  target_link_libraries(${target} PUBLIC PkgConfig::PUGIXML)
endfunction()

# Speech engines: one service's XML replies, and MP3 for the pronunciation scorer.
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)

function(zs_link_speech target)
  target_link_libraries(${target} PUBLIC PkgConfig::PUGIXML PkgConfig::LAME)
endfunction()

# Benchmarks only: OpenCV's flood fill as a yardstick for ours, skipped when libopencv-imgproc-dev is absent
# (it ships neither a pkg-config file nor a CMake package, so the header and the two libraries are looked up).
function(zs_link_bench_opencv target)
  find_path(ZS_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
  find_library(ZS_OPENCV_CORE opencv_core)
  find_library(ZS_OPENCV_IMGPROC opencv_imgproc)
  if(ZS_OPENCV_INCLUDE AND ZS_OPENCV_CORE AND ZS_OPENCV_IMGPROC)
    target_include_directories(${target} SYSTEM PRIVATE ${ZS_OPENCV_INCLUDE})
    target_link_libraries(${target} PRIVATE ${ZS_OPENCV_IMGPROC} ${ZS_OPENCV_CORE})
    target_compile_definitions(${target} PRIVATE ZS_HAVE_OPENCV=1)
  endif()
endfunction()

# The books' plural test.
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)

function(zs_link_reading target)
  target_link_libraries(${target} PUBLIC PkgConfig::PCRE2)
endfunction()
