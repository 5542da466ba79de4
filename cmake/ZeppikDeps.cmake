# Every outside library, found once, as imported targets the areas link to.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenGL REQUIRED)

pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xext xrandr xscrnsaver)
pkg_check_modules(XTST IMPORTED_TARGET xtst)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# English words, to tell a real word from a typo before the chat corrects it.
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)

# Dear ImGui 1.86 from Debian: headers in /usr/include/imgui, the core and the GLFW and OpenGL3 back ends in
# libimgui, which needs libstb for its font rasteriser.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(zeppik_imgui INTERFACE)
target_link_libraries(zeppik_imgui INTERFACE PkgConfig::IMGUI PkgConfig::GLFW OpenGL::GL ${CMAKE_DL_LIBS})

if(ZEPPIK_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
  include(GoogleTest)
endif()

# A unit-test program: zeppik_test(name SOURCES ... LIBS ...)
function(zeppik_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# A benchmark program that CI runs in a short mode only to prove it works.
function(zeppik_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 300)
endfunction()

# A libFuzzer target, run for a short time as a test:
#   zeppik_fuzz(name SOURCES <its own files> FROM <the program's sources it links> LIBS <outside libraries>)
# The fuzz build compiles no area library: each target links exactly the program's sources named after FROM (paths
# from the top of the tree), each compiled once however many targets name it, with the same instrumentation as
# everything else here. A needed source left out fails the link with "undefined reference to <symbol>": add the file
# that defines the symbol (`grep -rln` its name under src/ and platform/). A source listed that needs more than the
# list holds fails the same way, so every list is the whole of what its target runs.
function(zeppik_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;FROM;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  foreach(src IN LISTS F_FROM)
    string(MAKE_C_IDENTIFIER "zeppik_fuzz_${src}" unit)
    if(NOT TARGET ${unit})
      add_library(${unit} OBJECT "${CMAKE_SOURCE_DIR}/${src}")
      target_include_directories(${unit} PRIVATE ${CMAKE_SOURCE_DIR})
    endif()
    target_link_libraries(${name} PRIVATE ${unit})
  endforeach()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=1)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()
