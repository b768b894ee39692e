# Run by CPack on the package's files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): Debian keeps the programs of games (the server's
# too, as its game servers' packages do) in /usr/games,
# which is on every user's path, and strips them of the compiler's notes too,
# as its own packages' builds do.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/games")
foreach(program mind-nudge mind-nudge-server)
  if(EXISTS "${root}/bin/${program}")
    file(RENAME "${root}/bin/${program}" "${root}/games/${program}")
    execute_process(COMMAND "${CPACK_MIND_NUDGE_STRIP}" --remove-section=.comment
                            --remove-section=.note "${root}/games/${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()
