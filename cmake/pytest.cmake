# SPDX-License-Identifier: GPL-2.0-or-later
# add_pytest(NAME name PATHS path... [FORKED] [LABELS label...] [LOCKS lock...] [TIMEOUT seconds]
#            [INTERPRETER command...])
#
# Registers one CTest test that runs pytest under the system interpreter (or
# INTERPRETER, a command line that ends in one) on the given paths (relative
# to the source tree). Every pytest run sees the build folders through
# VEXILO_LIB and VEXILO_BIN and the simulated receiver through PYTHONPATH.
# LOCKS names the shared files a test uses, so that CTest never runs two
# tests holding the same lock at once.
set(VEXILO_PYTHON /usr/bin/python3 CACHE FILEPATH "Interpreter that runs the tests and the simulated receiver")
# Debian's debug build of the same interpreter: it loads the release-built
# extension and asserts on every call made into it with an error set.
set(VEXILO_PYTHON_DBG /usr/bin/python3.11-dbg CACHE FILEPATH "Debug interpreter for the *_dbg test stages")

function(add_pytest)
  # FORKED runs every test in a child process of its own, for tests that
  # import the extension (it loads once per process) or run the reactor.
  cmake_parse_arguments(T "FORKED" "NAME;TIMEOUT" "PATHS;LABELS;LOCKS;INTERPRETER" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  if(NOT T_INTERPRETER)
    set(T_INTERPRETER ${VEXILO_PYTHON})
  endif()
  set(extra)
  if(T_FORKED)
    list(APPEND extra --forked)
  endif()
  # The test's own temporary files (pytest's tmp_path, the receiver's
  # default log) stay in the build folder instead of /tmp.
  set(scratch ${CMAKE_BINARY_DIR}/scratch/${T_NAME})
  file(MAKE_DIRECTORY ${scratch}/tmp)
  set(paths)
  foreach(p IN LISTS T_PATHS)
    list(APPEND paths ${PROJECT_SOURCE_DIR}/${p})
  endforeach()
  add_test(NAME ${T_NAME}
           COMMAND ${T_INTERPRETER} -m pytest -q -p no:cacheprovider
                   --rootdir=${PROJECT_SOURCE_DIR} --basetemp=${scratch}/pytest ${extra} ${paths}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    RESOURCE_LOCK "${T_LOCKS}"
    ENVIRONMENT "VEXILO_LIB=${VEXILO_LIB_DIR};VEXILO_BIN=${VEXILO_BIN_DIR};PYTHONPATH=${PROJECT_SOURCE_DIR}/host:${PROJECT_SOURCE_DIR};PYTHONDONTWRITEBYTECODE=1;TMPDIR=${scratch}/tmp")
endfunction()

# add_debug_pytest(NAME name PATHS path... [LOCKS lock...] [TIMEOUT seconds] [LIB folder]
#                  [INTERPRETER command...])
#
# add_pytest(... FORKED) under the debug interpreter (VEXILO_PYTHON_DBG, or
# INTERPRETER), with the extension from LIB when given. The Twisted modules every
# receiver needs are imported once in the parent (tests/cross/emulated's
# twisted_preload), as the debug interpreter takes seconds over them in
# every forked test.
function(add_debug_pytest)
  cmake_parse_arguments(D "" "NAME;LIB" "INTERPRETER" ${ARGN})
  if(NOT D_INTERPRETER)
    set(D_INTERPRETER ${VEXILO_PYTHON_DBG})
  endif()
  add_pytest(NAME ${D_NAME} ${D_UNPARSED_ARGUMENTS} FORKED INTERPRETER ${D_INTERPRETER})
  set(changes "PYTHONPATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests/cross/emulated"
              "PYTEST_ADDOPTS=set:-p twisted_preload")
  if(D_LIB)
    list(APPEND changes "VEXILO_LIB=set:${D_LIB}")
  endif()
  set_tests_properties(${D_NAME} PROPERTIES ENVIRONMENT_MODIFICATION "${changes}")
endfunction()
