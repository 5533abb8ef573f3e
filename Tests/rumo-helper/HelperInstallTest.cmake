# The helper's install step, run on the build it belongs to: a sanitized helper is refused and nothing is
# installed; a plain one is installed with the set-user-ID bit. The copy the privileged tests run must pass
# the same check. Run by CTest with BUILD, HELPER, UNSANITIZED and PREFIX set.

function(expect_check file should_pass)
  execute_process(COMMAND ${CMAKE_COMMAND} -DHELPER=${file} -P ${SOURCE}/cmake/RefuseSanitizedHelper.cmake
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(should_pass AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check refuses ${file}, which must be a build without sanitizers")
  elseif(NOT should_pass AND result EQUAL 0)
    message(FATAL_ERROR "the check lets the sanitized ${file} through")
  endif()
endfunction()

expect_check(${UNSANITIZED} TRUE)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component helper
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(installed ${PREFIX}/libexec/rumo/rumo-helper)

if(NOT HELPER STREQUAL UNSANITIZED)
  expect_check(${HELPER} FALSE)
  if(result EQUAL 0 OR EXISTS ${installed})
    message(FATAL_ERROR "a sanitized helper was installed:\n${output}")
  endif()
  if(NOT output MATCHES "refusing to install")
    message(FATAL_ERROR "the install failed for another reason:\n${output}")
  endif()
else()
  if(NOT result EQUAL 0 OR NOT EXISTS ${installed})
    message(FATAL_ERROR "the plain helper was not installed:\n${output}")
  endif()
  execute_process(COMMAND stat -c %a ${installed} OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode STREQUAL "4755")
    message(FATAL_ERROR "installed with mode ${mode}, not 4755")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
