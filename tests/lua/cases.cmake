mobrel_add_lua_test(lifecycle ROOT ${CASES}/lifecycle ARGS --dt 0.016 --frames 10
  EXPECT "lifecycle ok" ABSENT "FAIL")
mobrel_add_lua_test(custom_events ROOT ${CASES}/events ARGS --dt 0.016 --frames 10
  EXPECT "[qvr]Call lua fun:create_exit_dialog" "exit dialog 1" "exit dialogs: 1"
  ABSENT "exit dialog 2" "[qvr] stop loading" "DequeueEvent")
mobrel_add_lua_test(launch_error ROOT ${CASES}/launch_error ARGS --dt 0.016 --frames 3
  EXPECT "[qvr]Call lua fun:launch" "error running function:"
         "publicscript/gameconfig.lua:4: launch failed on purpose\nstack traceback:"
         "publicscript/gameconfig.lua:4: in function <publicscript/gameconfig.lua:2>"
         "frame 1" "frame 2" "frame 3"
  ABSENT "frame 4")
mobrel_add_lua_test(error_log ROOT ${CASES}/error_log ARGS --frames 1
  EXPECT "error log ok" ABSENT "FAIL")
mobrel_add_lua_test(frames_limit ROOT ${CASES}/minimal ARGS --dt 0.016 --frames 3
  EXPECT "launched" "frame 1" "frame 2" "frame 3" "D/main: mobrel_app_init" ABSENT "frame 4")
mobrel_add_lua_test(zero_frames ROOT ${CASES}/minimal ARGS --frames 0
  EXPECT "launched" ABSENT "frame 1")
mobrel_add_lua_test(long_frame_logged ROOT ${CASES}/minimal ARGS --dt 1.5 --frames 2
  EXPECT "Global::Loop 1.500000")
mobrel_add_lua_test(one_second_frame_not_logged ROOT ${CASES}/minimal ARGS --dt 1.0 --frames 2
  EXPECT "frame 2" ABSENT "Global::Loop")
mobrel_add_lua_test(real_time_frames ROOT ${CASES}/minimal ARGS --frames 5 EXPECT "frame 5")
mobrel_add_lua_test(help ROOT --help EXPECT "usage: mobrel-run" "--frames N" "--writable DIR"
  "--window" "--watch")
mobrel_add_lua_test(window_without_display ROOT ${CASES}/minimal ARGS --window
  ENV --unset=DISPLAY --unset=WAYLAND_DISPLAY STATUS 2
  EXPECT "mobrel-run: --window: cannot reach the window system: " ABSENT "launched")
mobrel_add_lua_test(missing_script_root ROOT ${CASES}/no-such-root STATUS 2
  EXPECT "mobrel-run: script root" "is not a directory")
mobrel_add_lua_test(missing_game_config ROOT ${CASES} STATUS 2
  EXPECT "publicscript/gameconfig.lua' not found")
mobrel_add_lua_test(unknown_option ROOT ${CASES}/minimal ARGS --fast STATUS 2
  EXPECT "mobrel-run: unknown option '--fast'")
mobrel_add_lua_test(bad_frame_count ROOT ${CASES}/minimal ARGS --frames many STATUS 2
  EXPECT "mobrel-run: --frames needs a whole number")
mobrel_add_lua_test(quit_status ROOT ${CASES}/quit STATUS 7 EXPECT "frame 1" "frame 2" ABSENT "frame 3")
mobrel_add_lua_test(binding_errors ROOT ${CASES}/bindings ARGS --frames 1
  EXPECT "WriteInt has wrong number of arguments: 1, was expecting 2 \n"
         "CreateMsgByType has wrong number of arguments: 1, was expecting 2\n "
         "CSpriteBaseFun has wrong number of arguments: 1, was expecting 0 \n"
         "bindings ok"
  ABSENT "FAIL")
mobrel_add_lua_test(cmsg_from_scripts ROOT ${CASES}/cmsg ARGS --frames 1 EXPECT "cmsg ok" ABSENT "FAIL")
mobrel_add_lua_test(base_functions ROOT ${CASES}/basefun ARGS --frames 1
  EXPECT "[demo-log] a line from the script" "basefun ok" ABSENT "FAIL")
mobrel_add_lua_test(muted_music_stays_paused ROOT ${CASES}/muted_music ARGS --dt 0.016 --frames 10
  EXPECT "muted ok" ABSENT "FAIL")
# The packed copy of a script root, with zlib and with gzip streams.
foreach(format zlib gzip)
  set(pack_args "")
  if(format STREQUAL "gzip")
    set(pack_args "--gzip")
  endif()
  add_test(NAME lua.packed_modules_${format}
    COMMAND ${CMAKE_COMMAND}
      -DPACK=$<TARGET_FILE:mobrel-pack> -DSOURCE=${CASES}/packed -DPACK_ARGS=${pack_args}
      -DHOST=$<TARGET_FILE:mobrel-run> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/packed_${format}
      -DARGS=--frames|1 -DSTATUS=0
      "-DEXPECT=can not get file data of publicscript/no_such.lua|packed ok" -DABSENT=FAIL
      -P ${CMAKE_CURRENT_SOURCE_DIR}/PackAndRunLuaCase.cmake)
  set_tests_properties(lua.packed_modules_${format} PROPERTIES LABELS "lua" TIMEOUT 180)
endforeach()
mobrel_add_lua_test(fileio_functions ROOT ${CASES}/fileio ARGS --frames 1
  EXPECT "is not a valid property list" "fileio ok" ABSENT "FAIL")
foreach(case framing large)
  mobrel_add_lua_test(network_${case} ROOT ${CASES}/network GAME_SERVER ENV MOBREL_CASE=${case}
    EXPECT "${case} ok" ABSENT "FAIL")
endforeach()
# The line for a message without a layout is GBK text; its numbers are ASCII.
mobrel_add_lua_test(network_compressed ROOT ${CASES}/network GAME_SERVER ENV MOBREL_CASE=compressed
  EXPECT ",mode = 7 , action = 7" "compressed ok" ABSENT "FAIL" "mode = 0 , action = 2")
mobrel_add_lua_test(network_connection ROOT ${CASES}/network GAME_SERVER ENV MOBREL_CASE=connection
  EXPECT "[qvr]SendRequest error: a request holds 0 to 65535 bytes, refused" "connection ok"
  ABSENT "FAIL")

# The game template as `run new` copies it, packed, against a fresh game
# server: its self-check logs in, sees its echo come back and ends the run.
# The server sends it nothing its protocol table lacks (",mode = " starts the
# line for a message without a layout).
add_test(NAME lua.new_game_template
  COMMAND ${CMAKE_COMMAND}
    -DRUN=${PROJECT_SOURCE_DIR}/run -DPACK=$<TARGET_FILE:mobrel-pack>
    -DHOST=$<TARGET_FILE:mobrel-run> -DSERVER=$<TARGET_FILE:mobrel-devserver>
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/new_game_template
    -DARGS=--strict|--frames|1800 -DENV=MOBREL_SELFTEST=1 -DSTATUS=0
    "-DEXPECT=[game] logged in as player 1|[game] echo 1 came back|[game] selftest ok|exit status 0, 0 script errors"
    "-DABSENT=FAILED|,mode = |error running function:|[LUA ERROR]"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/NewGameCase.cmake)
set_tests_properties(lua.new_game_template PROPERTIES LABELS "lua" TIMEOUT 180)

# Script errors of every kind reach the summary line; --strict turns them into
# exit status 3, without it the run ends as the scripts say.
set(script_error_kinds load launch scheduled callback bridge)
set(script_error_texts
  "error loading module publicscript.broken from file publicscript/broken.lua"
  "publicscript/gameconfig.lua:25: launch failed on purpose"
  "publicscript/gameconfig.lua:19: scheduled function failed on purpose"
  "publicscript/gameconfig.lua:12: callback failed on purpose"
  "attempt to call global 'create_exit_dialog' (a nil value)")
foreach(kind text IN ZIP_LISTS script_error_kinds script_error_texts)
  mobrel_add_lua_test(strict_${kind}_error ROOT ${CASES}/script_errors ENV MOBREL_TEST_ERROR=${kind}
    ARGS --strict --dt 0.016 --frames 10 STATUS 3
    EXPECT "${text}" "mobrel-run: 2 frames, exit status 3, 1 script error\n")
endforeach()
mobrel_add_lua_test(script_errors_without_strict ROOT ${CASES}/script_errors
  ENV MOBREL_TEST_ERROR=all ARGS --dt 0.016 --frames 10
  EXPECT "stack traceback:" "mobrel-run: 2 frames, exit status 0, 5 script errors\n")
mobrel_add_lua_test(strict_clean_run ROOT ${CASES}/script_errors ARGS --strict --dt 0.016 --frames 10
  EXPECT "mobrel-run: 2 frames, exit status 0, 0 script errors\n")
# A call skipped for an argument that does not convert is named only with
# --check-args.
mobrel_add_lua_test(check_args ROOT ${CASES}/script_errors ENV MOBREL_TEST_ERROR=args
  ARGS --check-args --dt 0.016 --frames 10
  EXPECT "[qvr]lua_mobrel_CMsg_WriteInt: argument #2 is string, integer expected; not called")
mobrel_add_lua_test(unchecked_args ROOT ${CASES}/script_errors ENV MOBREL_TEST_ERROR=args
  ARGS --dt 0.016 --frames 10 EXPECT "exit status 0" ABSENT "not called")
mobrel_add_lua_test(scene ROOT ${CASES}/scene ARGS --dt 0.1 --size 96x64 --frames 20
  EXPECT "scene ok" ABSENT "FAIL" "error running function")
mobrel_add_lua_test(bad_frame_size ROOT ${CASES}/minimal ARGS --size 0x10 STATUS 2
  EXPECT "mobrel-run: --size needs WIDTHxHEIGHT")
mobrel_add_lua_test(scene_bindings ROOT ${CASES}/scene_bindings ARGS --dt 0.1 --size 96x64 --frames 20 --check-args
  EXPECT "scene bindings ok" ABSENT "FAIL" "error running function" "not called")
# The platform facade, with the demo's package standing in for the APK.
mobrel_add_lua_test(cross_platform ROOT ${CASES}/cross_platform
  ARGS --frames 1 --package ${MOBREL_DEMO_PACKAGE}
  EXPECT "[qvr] DESEncrypt: no DES key is configured" "cross platform ok"
         "dialog: input 1 2 \"name\", hint \"请输入\"" "loading: shown \"wait\"" "loading: hidden"
  ABSENT "FAIL")
mobrel_add_lua_test(missing_package ROOT ${CASES}/minimal ARGS --package /nonexistent/game.zip
  STATUS 2 EXPECT "mobrel-run: --package: '/nonexistent/game.zip' is not a file")
mobrel_add_lua_test(host_input ROOT ${CASES}/input
  ARGS --dt 0.016 --frames 5 --strict --input ${CASES}/input/touches.txt
  EXPECT "argument #1 is 'string'; '\"began\"|\"moved\"|\"ended\"|\"cancelled\"' expected"
         "error in function 'touch'.\n     argument #4 is '[no object]'; 'number' expected"
         "argument #1 is 'string'; '\"back\"|\"menu\"' expected" "input ok" "3 frames, exit status 0"
  ABSENT "FAIL")
mobrel_add_lua_test(menu_taps ROOT ${CASES}/menu ARGS --dt 0.016 --frames 6 --strict --check-args
  EXPECT "menu ok" ABSENT "FAIL" "error running function" "not called")
mobrel_add_lua_test(bad_input_file ROOT ${CASES}/input ARGS --input ${CASES}/input/bad_touches.txt
  STATUS 2 EXPECT "bad_touches.txt:2: KIND must be 'began', 'moved', 'ended' or 'cancelled'")
# Controls: a handler records the events of a host.touch drag.
mobrel_add_lua_test(controls ROOT ${CASES}/control ARGS --frames 4 --strict --check-args
  EXPECT "control events: 1 2 16 4 8 2 32" "controls ok" ABSENT "FAIL" "error running function")
# Table views served by script handlers: cells in view only, reuse, taps,
# bad answers logged and replaced, two raising handlers counted.
mobrel_add_lua_test(table_view ROOT ${CASES}/table_view ARGS --frames 6 --check-args
  EXPECT "tapped 20 at 50 10"
         "table view: the cell count is not a whole number from 0 to 16777216"
         "table view: the size of cell 0 is not width, height (numbers from 0)"
         "table view: the cell for index 0 is not a TableViewCell"
         "no rows on purpose" "bad tap on purpose" "table view ok" "exit status 0, 2 script errors"
  ABSENT "FAIL")
# The effects: a shake, a hue-rotated sprite, a blade trail, an outlined label.
mobrel_add_lua_test(effects ROOT ${CASES}/effects ARGS --dt 0.1 --size 96x64 --frames 12 --check-args
  EXPECT "Invalid spriteFrameName: no-such-frame" "effects ok"
  ABSENT "FAIL" "error running function" "not called")
# Assets and sprites: the resource forwards, the frame index, captures.
mobrel_add_lua_test(resources ROOT ${CASES}/resources ARGS --dt 0.1 --size 64x48 --frames 3
  EXPECT "resources ok" ABSENT "FAIL")
# The demo's update step against the update server publishing
# examples/demo-updates: the version and list files, the changed files
# checked against their SHA-256 and size, the updated script loaded.
mobrel_add_lua_test(demo_update ROOT ${PROJECT_SOURCE_DIR}/examples/demo GAME_SERVER
  ARGS --strict --frames 300
  SERVER_ARGS --updates ${PROJECT_SOURCE_DIR}/examples/demo-updates
  EXPECT "[demo] update: asking" "[qvr]downloading... 100%"
         "[demo] update: the server has version 1.1.0, this device 1.0.0"
         "[demo] update: fetching 2 changed files"
         "[demo] update: version 1.1.0 installed: Welcome to the demo."
         "[demo] update: news: version 1.1.0, fetched from the update server"
         "[demo] screen login" "exit status 0, 0 script errors"
  ABSENT "on Error" "error running function")
mobrel_add_lua_test(widgets ROOT ${CASES}/widgets ARGS --dt 0.016 --frames 10 --strict --check-args
  EXPECT "widgets heard: sound a:256 sound a:256 sound b:256 crossed:150,0 crossed:250,3 crossed:50,0"
         "widgets ok"
  ABSENT "FAIL" "error running function")
mobrel_add_lua_test(table_layers ROOT ${CASES}/table_layers ARGS --dt 0.016 --frames 40 --check-args
  EXPECT "table layers ok" ABSENT "FAIL" "LUA ERROR")
# The demo's tour from its input file, against the game, account and update
# servers and a second player: it ends at its last screen with no script
# error, and every screen looks as its picture in docs/images.
set(demo_screens boot login servers lobby dialog play chat finale)
string(REPLACE ";" "|" demo_screens "${demo_screens}")
add_test(NAME lua.demo_tour
  COMMAND ${CMAKE_COMMAND}
    -DHOST=$<TARGET_FILE:mobrel-run> -DSERVER=$<TARGET_FILE:mobrel-devserver>
    -DPYTHON=${Python3_EXECUTABLE} -DSOURCE=${PROJECT_SOURCE_DIR} -DPACKAGE=${MOBREL_DEMO_PACKAGE}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/demo_tour "-DSCREENS=${demo_screens}"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/DemoTourCase.cmake)
set_tests_properties(lua.demo_tour PROPERTIES LABELS "lua" TIMEOUT 180)
# The comparison the tour relies on tells screens apart: another screen, or a
# picture of another size, is a mismatch.
add_test(NAME lua.png_compare_tells_screens_apart
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/png_compare.py
    ${PROJECT_SOURCE_DIR}/docs/images/demo-login.png ${PROJECT_SOURCE_DIR}/docs/images/demo-login.png
    ${PROJECT_SOURCE_DIR}/docs/images/demo-lobby.png ${PROJECT_SOURCE_DIR}/docs/images/demo-dialog.png
    ${PROJECT_SOURCE_DIR}/examples/demo/images/mask.png ${PROJECT_SOURCE_DIR}/docs/images/demo-boot.png)
set_tests_properties(lua.png_compare_tells_screens_apart PROPERTIES LABELS "lua"
  PASS_REGULAR_EXPRESSION "match demo-login.png: 0 of 153600 pixels differ[^\n]*\nMISMATCH demo-dialog.png: [0-9]+ of 153600[^\n]*\nMISMATCH demo-boot.png: size 480x320, the reference is 64x64")
# The demo's other two ways in, each tapped on a fresh account server: the
# server list follows, and a guest's account is not saved on the device.
mobrel_add_lua_test(demo_guest_login ROOT ${PROJECT_SOURCE_DIR}/examples/demo GAME_SERVER
  ARGS --strict --frames 260 --package ${MOBREL_DEMO_PACKAGE} --input ${CASES}/demo_login/guest.txt
  SERVER_ARGS --settings ${PROJECT_SOURCE_DIR}/examples/demo/gamesettings.json
              --data ${CMAKE_CURRENT_BINARY_DIR}/work/demo_guest_login/accounts
  EXPECT "[demo] screen login" "[demo] account: playing as a guest"
         "[demo] account: the account server knows the player as uid demo-guest"
         "[demo] account: logged in to the account server"
         "[demo] screen servers" "exit status 0, 0 script errors"
  ABSENT "registering" "account saved")
mobrel_add_lua_test(demo_register ROOT ${PROJECT_SOURCE_DIR}/examples/demo GAME_SERVER
  ARGS --strict --frames 260 --package ${MOBREL_DEMO_PACKAGE} --input ${CASES}/demo_login/register.txt
  SERVER_ARGS --settings ${PROJECT_SOURCE_DIR}/examples/demo/gamesettings.json
              --data ${CMAKE_CURRENT_BINARY_DIR}/work/demo_register/accounts
  EXPECT "[demo] screen login" "[demo] account: registering 'demo-player'"
         "[demo] account: registered and logged in" "[demo] screen servers"
         "exit status 0, 0 script errors"
  ABSENT "logging in as")
# An account saved on this device logs in from the login screen's button for
# it: a first run logs in and enters a server, which saves the account with
# its password protected; a second run on the same writable directory and
# account data taps the saved account. Neither the password nor its digest
# shows in either run.
string(MD5 demo_password_digest "demo-password-1")
set(demo_saved ${CMAKE_CURRENT_BINARY_DIR}/work/demo_save_account)
mobrel_add_lua_test(demo_save_account ROOT ${PROJECT_SOURCE_DIR}/examples/demo GAME_SERVER
  ARGS --strict --frames 360 --package ${MOBREL_DEMO_PACKAGE} --input ${CASES}/demo_login/save.txt
  SERVER_ARGS --settings ${PROJECT_SOURCE_DIR}/examples/demo/gamesettings.json
              --data ${demo_saved}/accounts
  EXPECT "[demo] screen login" "[demo] account: logging in as 'demo-player'"
         "[demo] screen servers" "[demo] account: account saved in slot 0 (password protected)"
         "[demo] screen lobby" "exit status 0, 0 script errors"
  ABSENT "demo-password-1" "${demo_password_digest}")
mobrel_add_lua_test(demo_saved_login ROOT ${PROJECT_SOURCE_DIR}/examples/demo GAME_SERVER
  ARGS --writable ${demo_saved}/writable --strict --frames 260 --package ${MOBREL_DEMO_PACKAGE}
       --input ${CASES}/demo_login/saved.txt
  SERVER_ARGS --settings ${PROJECT_SOURCE_DIR}/examples/demo/gamesettings.json
              --data ${demo_saved}/accounts
  EXPECT "[demo] screen login" "[demo] account: logging in as 'demo-player', saved on this device"
         "[demo] account: the account server knows the player as uid"
         "[demo] account: logged in to the account server" "[demo] screen servers"
         "exit status 0, 0 script errors"
  ABSENT "demo-password-1" "${demo_password_digest}" "registering" "account saved" "cannot be used")
set_tests_properties(lua.demo_save_account PROPERTIES FIXTURES_SETUP demo_saved_account)
set_tests_properties(lua.demo_saved_login PROPERTIES FIXTURES_REQUIRED demo_saved_account)
