# The demo played from its input file against a fresh mobrel-devserver (game,
# account and update servers): the tour must reach the last screen with no
# script error (--strict), and the picture of every screen must match the
# committed one in docs/images within a small tolerance.
#   -DHOST=<mobrel-run> -DSERVER=<mobrel-devserver> -DPYTHON=<python3>
#   -DSOURCE=<the project's source dir> -DPACKAGE=<demo-package.zip>
#   -DWORK=<scratch dir> -DSCREENS=<screen names joined with "|">
string(REPLACE "|" ";" SCREENS "${SCREENS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/shots")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MOBREL_DEMO_SHOTS=${WORK}/shots
    "${SERVER}" --settings "${SOURCE}/examples/demo/gamesettings.json" --data "${WORK}/accounts"
    --updates "${SOURCE}/examples/demo-updates" --
    "${SOURCE}/examples/demo-tour/with-chat-bot" "${PYTHON}"
    "${HOST}" --writable "${WORK}/writable" --size 480x320 --strict --package "${PACKAGE}"
    --input "${SOURCE}/examples/demo-tour/touches.txt" --frames 1800 "${SOURCE}/examples/demo"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
set(output "${out}${err}")
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
foreach(text "[demo] screen finale" "[demo] done" "exit status 0, 0 script errors")
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing: '${text}'")
  endif()
endforeach()
set(pairs "")
foreach(screen IN LISTS SCREENS)
  list(APPEND pairs "${SOURCE}/docs/images/demo-${screen}.png" "${WORK}/shots/demo-${screen}.png")
endforeach()
execute_process(COMMAND "${PYTHON}" "${SOURCE}/tests/support/png_compare.py" ${pairs}
  RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "a screen differs from its picture in docs/images (the new ones: ${WORK}/shots)")
endif()
