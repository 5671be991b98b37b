# Packs a script root with mobrel-pack and runs the packed copy as a
# script-level case (see RunLuaCase.cmake for the other variables).
#   -DPACK=<mobrel-pack> -DSOURCE=<plain script root> -DPACK_ARGS=<pack options>
set(ROOT "${WORK}-packed")
file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND "${PACK}" pack ${PACK_ARGS} "${SOURCE}" "${ROOT}" RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "mobrel-pack failed: ${packed}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/RunLuaCase.cmake)
