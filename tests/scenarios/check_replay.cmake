# The same seed and frame time must give the same game: run again and compare the dumps.
execute_process(COMMAND ${GAME} --headless --scene Placeholder --seed 9 --frames 150 --data-dir ${OUT_DIR}/data2
                        --dump ${OUT_DIR}/b.json --trace ${OUT_DIR}/b.jsonl
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second run failed: ${rc}")
endif()
file(READ ${OUT_DIR}/a.json a)
file(READ ${OUT_DIR}/b.json b)
file(READ ${OUT_DIR}/a.jsonl ta)
file(READ ${OUT_DIR}/b.jsonl tb)
if(NOT a STREQUAL b OR NOT ta STREQUAL tb)
  message(FATAL_ERROR "two runs of one seed differ:\n${a}\n---\n${b}")
endif()
