# Fails unless the library defines exactly the six scrambling functions as
# dynamic symbols. Run with -DNM=<nm> -DLIBRARY=<libtarvix.so>.
set(expected EncodeLessonIndexData EncodeMainIndex EncodePageIndex EncodeParagraphIndex EncodeTextData EncodeVoiceData)

execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(exported)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " .*" "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)

if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported symbols differ\n  expected: ${expected}\n  found:    ${exported}")
endif()
