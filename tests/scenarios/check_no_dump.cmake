if(EXISTS ${OUT_DIR}/never.json)
  message(FATAL_ERROR "the run went ahead and wrote a dump")
endif()
