# Runs one script-level case through mobrel-run in a fresh writable directory
# and checks its exit status and output.
#   -DHOST=<mobrel-run> -DROOT=<script root> -DWORK=<scratch dir>
#   -DARGS=<extra host arguments> -DSTATUS=<expected exit status>
#   -DEXPECT=<texts that must appear in this order>
#   -DABSENT=<texts that must not appear>
#   -DENV=<VAR=value settings for the host>
#   -DSERVER=<mobrel-devserver>: run the host against a fresh game server,
#    which tells it its port (MOBREL_GAME_PORT) and stops with it
#   -DSERVER_ARGS=<further mobrel-devserver arguments>
# ARGS, EXPECT, ABSENT, ENV and SERVER_ARGS are lists joined with "|".
foreach(list ARGS EXPECT ABSENT ENV SERVER_ARGS)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(command "${HOST}" --writable "${WORK}/writable" ${ARGS} "${ROOT}")
if(ENV)
  set(command "${CMAKE_COMMAND}" -E env ${ENV} ${command})
endif()
if(SERVER)
  set(command "${SERVER}" ${SERVER_ARGS} -- ${command})
endif()
execute_process(
  COMMAND ${command}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
set(output "${out}${err}")
message("${output}")
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
set(rest "${output}")
foreach(text IN LISTS EXPECT)
  string(FIND "${rest}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing (in this order): '${text}'")
  endif()
  string(LENGTH "${text}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
foreach(text IN LISTS ABSENT)
  string(FIND "${output}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "unexpected: '${text}'")
  endif()
endforeach()
