# Shared compile settings and the helpers that turn a folder into a library or a test suite.

# rumo_warnings: the warnings alone, for what must never carry a sanitizer runtime (the helper copy that
# runs set-user-ID in tests). rumo_options: those plus the sanitizers of a checked build.
add_library(rumo_warnings INTERFACE)
target_compile_options(rumo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
# GCC 12's optimiser reports impossible overlaps in "literal" + std::string (its bug 105329), so optimised
# builds would fail with -Werror on correct code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(rumo_warnings INTERFACE -Wno-restrict)
endif()
if(RUMO_WERROR)
  target_compile_options(rumo_warnings INTERFACE -Werror)
endif()
add_library(rumo_options INTERFACE)
target_link_libraries(rumo_options INTERFACE rumo_warnings)
if(RUMO_SANITIZE)
  target_compile_options(rumo_options INTERFACE -fsanitize=address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(rumo_options INTERFACE -fsanitize=address,undefined)
endif()

# rumo_module(NAME [EXCLUDE files...] [DEPS libs...]): a static library of every source under Sources/NAME
# but the EXCLUDE ones (relative to the folder), which another library of the folder compiles.
function(rumo_module name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    return() # a module with nothing in it yet
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/Sources)
  target_link_libraries(${name} PUBLIC rumo_options ${ARG_DEPS})
endfunction()

# rumo_tests(DIR LIBS... [MAIN target] [X11_MAIN target] [ENVIRONMENT VAR=value]): one test executable
# per *Tests.cpp under Tests/DIR. MAIN replaces GoogleTest's own main (the Qt suites need an application
# object); X11_MAIN does for the real-window suites, the files named *X11Tests.cpp.
# ENVIRONMENT holds one variable: CMake 3.25's test discovery reads the items after the first of a list as
# property names and drops them.
function(rumo_tests dir)
  cmake_parse_arguments(ARG "" "MAIN;X11_MAIN" "ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*Tests.cpp)
  foreach(file ${files})
    set(main GTest::gtest_main)
    if(ARG_X11_MAIN AND file MATCHES "X11Tests\\.cpp$")
      set(main ${ARG_X11_MAIN})
    elseif(ARG_MAIN)
      set(main ${ARG_MAIN})
    endif()
    get_filename_component(stem ${file} NAME_WE)
    set(target test_${dir}_${stem})
    string(REPLACE "-" "_" target ${target})
    add_executable(${target} ${file})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock ${main} rumo_options)
    target_compile_definitions(${target} PRIVATE
      RUMO_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
      RUMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    if(ARG_ENVIRONMENT)
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    else()
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()
