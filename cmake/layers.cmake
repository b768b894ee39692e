# The layers of the program and what each may include and link, checked when
# the build is configured and again when it is built: a target that links a
# layer above its own, or a file that includes a header of one, fails it.
#
#   program   the process entries (the window's, the page's): anything
#             but the server
#   server    mind-nudge-server, the shared experiment: game, services,
#             platform, fonts
#   game      the game's own logic: services, platform
#   services  the folders of services/, in their order below: platform, fonts
#   backend   one machine behind the platform interface: platform, fonts
#   platform  the interface and its shared parts
#   fonts     the glyph tables
#
# Targets without a layer (tests, benchmarks, tools, outside libraries) are
# not checked: a test links the layers under what it tests.

set(mn_layer_may_link_program "program;game;services;backend;platform;fonts")
set(mn_layer_may_link_server "server;game;services;platform;fonts")
set(mn_layer_may_link_game "game;services;platform;fonts")
set(mn_layer_may_link_services "services;platform;fonts")
set(mn_layer_may_link_backend "backend;platform;fonts")
set(mn_layer_may_link_platform "platform")
set(mn_layer_may_link_fonts "fonts")

# Each folder's layer, for the include check: a file belongs to the longest
# folder (or file) of this list that holds it. The tests, the benchmarks, the
# desktop's files and the glyph tool stand outside the layers: their own
# includes are not checked, and no layer but the program's may include them
# (the program takes the window's icon from desktop/).
set(mn_folder_layers
    program=program
    server=server
    game=game
    services=services
    platform=platform
    platform/browser=platform
    platform/headless=backend
    platform/posix=platform
    platform/sdl=backend
    platform/web=backend
    platform/win32=backend
    platform/windows=platform
    fonts=fonts
    fonts/glyph_gen.cpp=tool
    desktop=desktop
    tests=tests
    bench=bench)
foreach(layer program server game services backend platform fonts)
  set(mn_layer_may_include_${layer} ${mn_layer_may_link_${layer}})
endforeach()
list(APPEND mn_layer_may_include_program desktop)

# The order inside services/, for the include check: a file of one of its
# folders may include the headers of its own folder and of the folders its
# entry names, and those of no other folder of services/. Lowest is what any
# service may stop the program with; then screen < draw < input < lifecycle,
# whose start resets them all. The clock and generator stand alone, and the
# record of finished games stands on them.
set(mn_services_may_include_stops "")
set(mn_services_may_include_clock_random "")
set(mn_services_may_include_screen "stops")
set(mn_services_may_include_draw "screen;stops")
set(mn_services_may_include_input "draw;screen;stops")
set(mn_services_may_include_lifecycle "input;draw;screen;stops;clock_random")
set(mn_services_may_include_record "clock_random")

set_property(GLOBAL PROPERTY mn_layered_targets "")

# Puts `target` in `layer`.
function(mn_layer target layer)
  if(NOT DEFINED mn_layer_may_link_${layer})
    message(FATAL_ERROR "mn_layer: ${target}: no layer named ${layer}")
  endif()
  set_property(TARGET ${target} PROPERTY MN_LAYER ${layer})
  set_property(GLOBAL APPEND PROPERTY mn_layered_targets ${target})
endfunction()

# Fails when a layered target links a layered target it may not, or a file
# includes a header above its layer; the build checks the includes again.
function(mn_check_layers)
  get_property(targets GLOBAL PROPERTY mn_layered_targets)
  set(faults "")
  foreach(target ${targets})
    get_target_property(layer ${target} MN_LAYER)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(linked ${links})
      if(NOT TARGET ${linked})
        continue()
      endif()
      get_target_property(linked_layer ${linked} MN_LAYER)
      if(NOT linked_layer)
        continue()
      endif()
      if(NOT linked_layer IN_LIST mn_layer_may_link_${layer})
        string(APPEND faults "\n  ${target} (${layer}) links ${linked} (${linked_layer})")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A lower layer links a higher one:${faults}")
  endif()
  mn_check_includes(${PROJECT_SOURCE_DIR})
  mn_check_includes_when_built()
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/include_check.cmake)
endif()
