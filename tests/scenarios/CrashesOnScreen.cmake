# Autoplayed rounds over many seeds and window shapes: every crash the trace records lies
# inside the view the game-over screen is shown over.
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
set(windows 360x780 540x960 600x800 1280x720)
set(total 0)
foreach(seed RANGE 1 20)
  math(EXPR w "${seed} % 4")
  list(GET windows ${w} window)
  set(trace ${OUT_DIR}/t${seed}.jsonl)
  execute_process(COMMAND ${GAME} --headless --no-render --autoplay --seed ${seed} --seconds 150 --window ${window}
                          --data-dir ${OUT_DIR}/d${seed} --trace ${trace} --set AdNetwork._fill=Never
                          --set GameController._buildType=DebugBuild --set UIController._firstUI=Game
                          --set UITutorial._tutorialEnabled=false
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "seed ${seed}: exit code ${rc}\n${err}")
  endif()
  file(STRINGS ${trace} crashes REGEX "\"event\":\"crash\"")
  foreach(c IN LISTS crashes)
    math(EXPR total "${total} + 1")
    if(NOT c MATCHES "\"onScreen\":true")
      message(FATAL_ERROR "seed ${seed} at ${window}: a crash off screen: ${c}")
    endif()
  endforeach()
endforeach()
if(total LESS 20)
  message(FATAL_ERROR "only ${total} crashes in 20 seeds: the rounds did not get played")
endif()
message(STATUS "${total} crashes, all on screen")
