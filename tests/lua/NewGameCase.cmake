# Starts a game the way a new writer does, `run new DIR`, then packs the copy
# and runs it as a script-level case (see PackAndRunLuaCase.cmake and
# RunLuaCase.cmake for the other variables). On the way, `run new` must
# refuse, with status 2 and one line, what is not a new or empty directory.
#   -DRUN=<the project's run script>
set(games "${WORK}-new")
file(REMOVE_RECURSE "${games}")
file(MAKE_DIRECTORY "${games}/empty")
file(WRITE "${games}/a-file" "")

# run_new(<status> <text> [DIR]): one `run new`, which must end with status
# and write one line holding text.
function(run_new status text)
  execute_process(COMMAND "${RUN}" new ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result TIMEOUT 60)
  set(output "${out}${err}")
  string(FIND "${output}" "${text}" at)
  string(REGEX MATCHALL "\n" ends "${output}")
  list(LENGTH ends lines)
  if(NOT "${result}" STREQUAL "${status}" OR at EQUAL -1 OR NOT lines EQUAL 1)
    message(FATAL_ERROR "run new ${ARGN}: status ${result}, output:\n${output}"
      "expected status ${status} and one line holding '${text}'")
  endif()
endfunction()

# Parents are made as needed; an empty directory is as good as a new one.
run_new(0 "copied from examples/template" "${games}/nested/game")
run_new(0 "copied from examples/template" "${games}/empty")
# The game just made is not empty: nothing in it may change.
file(WRITE "${games}/nested/game/publicscript/gameconfig.lua" "-- mine\n")
run_new(2 "is not an empty directory" "${games}/nested/game")
file(READ "${games}/nested/game/publicscript/gameconfig.lua" kept)
if(NOT kept STREQUAL "-- mine\n")
  message(FATAL_ERROR "run new wrote into a directory that was not empty")
endif()
run_new(2 "is not an empty directory" "${games}/a-file")
run_new(2 "./run new DIR")

set(SOURCE "${games}/empty")
include(${CMAKE_CURRENT_LIST_DIR}/PackAndRunLuaCase.cmake)
