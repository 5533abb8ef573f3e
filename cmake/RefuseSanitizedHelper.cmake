# rumo_refuse_sanitized(FILE): stops with an error when FILE carries a sanitizer runtime. Such a runtime
# reads its options from the environment before main (ASAN_OPTIONS=log_path=... creates files), so a
# set-user-ID copy of it would do that as root for whoever runs it. The runtime's own symbol names and
# libraries are in every sanitized binary, whichever flags or compiler made it.
#
# Also a script: cmake -DHELPER=<file> -P RefuseSanitizedHelper.cmake
function(rumo_refuse_sanitized file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "rumo-helper is not built: ${file}")
  endif()
  file(STRINGS "${file}" marks LIMIT_COUNT 1
    REGEX "__(asan|ubsan|tsan|msan|hwasan|lsan)_|lib(asan|ubsan|tsan|lsan|hwasan)\\.so|clang_rt\\.")
  if(marks)
    message(FATAL_ERROR "refusing to install ${file} set-user-ID: it is a sanitizer build, whose runtime "
      "reads its options from the environment as root. Install from a build without RUMO_SANITIZE.")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  rumo_refuse_sanitized("${HELPER}")
endif()
