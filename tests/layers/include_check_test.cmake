# Runs the include check on the fixture trees beside this file: the one with
# upward includes (between the layers, and between the folders of services/)
# must fail naming exactly those, the clean one must pass and leave the
# build's stamp.
#
#   cmake -DMN_CHECK=include_check.cmake -DMN_STAMP=FILE -P include_check_test.cmake

set(here ${CMAKE_CURRENT_LIST_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} -DMN_SOURCE_DIR=${here}/fixture -P ${MN_CHECK}
                RESULT_VARIABLE code ERROR_VARIABLE report)
if(code EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with upward includes:\n${report}")
endif()
string(REGEX MATCHALL "[^ \n]+ \\([a-z_/]+\\) includes [^\n]+" found "${report}")
list(TRANSFORM found STRIP)
set(expected
    "fonts/glyphs.h (fonts) includes platform/platform.h (platform)"
    "platform/platform.h (platform) includes platform/sdl/window.h (backend)"
    "platform/sdl/window.h (backend) includes tests/support/fresh_run.h (tests)"
    "services/extra/loose.cpp (services/extra) includes services/screen/screen.h (services/screen)"
    "services/record/relative.cpp (services) includes game/game.h (game)"
    "services/record/sideways.cpp (services/record) includes services/screen/screen.h (services/screen)"
    "services/screen/screen_state.cpp (services/screen) includes services/lifecycle/lifecycle.h (services/lifecycle)"
    "services/screen/upward.cpp (services) includes game/game.h (game)"
    "services/screen/upward.cpp (services) includes program/command_line.h (program)")
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " found_text)
  list(JOIN expected "\n  " expected_text)
  message(FATAL_ERROR "The check found:\n  ${found_text}\nbut should find:\n  ${expected_text}")
endif()

file(REMOVE ${MN_STAMP})
execute_process(COMMAND ${CMAKE_COMMAND} -DMN_SOURCE_DIR=${here}/clean -DMN_STAMP=${MN_STAMP}
                        -P ${MN_CHECK}
                RESULT_VARIABLE code ERROR_VARIABLE report)
if(NOT code EQUAL 0 OR NOT EXISTS ${MN_STAMP})
  message(FATAL_ERROR "The check refused a tree whose includes run downward:\n${report}")
endif()
