# The builder links the scrambling library at load time: the loader lists
# libtarvix.so among the libraries of the program and finds the one built
# with it. Run with -DPROGRAM (the built quendra) and -DLIBRARY (the built
# libtarvix.so).
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed: ${errors}")
endif()
if(NOT libraries MATCHES "libtarvix\\.so => ([^ ]+) \\(")
  message(FATAL_ERROR "${PROGRAM} does not load libtarvix.so:\n${libraries}")
endif()
file(REAL_PATH ${CMAKE_MATCH_1} loaded)
file(REAL_PATH ${LIBRARY} built)
if(NOT loaded STREQUAL built)
  message(FATAL_ERROR "${PROGRAM} loads ${loaded}, not ${built}")
endif()
