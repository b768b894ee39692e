# Run by CPack on the package's files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): Debian keeps the programs of games in /usr/games,
# which is on every user's path, and strips them of the compiler's notes too,
# as its own packages' builds do.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/mind-nudge" "${root}/games/mind-nudge")
execute_process(COMMAND "${CPACK_MIND_NUDGE_STRIP}" --remove-section=.comment
                        --remove-section=.note "${root}/games/mind-nudge"
                COMMAND_ERROR_IS_FATAL ANY)
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()
