# The top-level make targets, read through `make -n` (nothing is built or installed).
add_test(NAME make.run_builds_only_the_game
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/make-run
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_make_run.cmake)
