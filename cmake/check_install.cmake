# Installs the build into a scratch prefix, checks where each file went and
# runs the installed programs from there. Run with -DBUILD_DIR, -DPREFIX and
# the GNUInstallDirs folders -DBINDIR, -DLIBDIR, -DINCLUDEDIR, -DDATADIR,
# -DREADELF and the project's -DVERSION.
file(REMOVE_RECURSE ${PREFIX})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

foreach(file IN ITEMS ${BINDIR}/quendra ${BINDIR}/pembra ${LIBDIR}/libtarvix.so ${INCLUDEDIR}/tarvix.h
                      ${DATADIR}/quendra/hfm.bat ${DATADIR}/quendra/配置.txt)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
  endif()
endforeach()

# Runs an installed program in the prefix and checks its status and output.
function(expect_run program expected_status expected_text)
  execute_process(COMMAND ${PREFIX}/${BINDIR}/${program} ${ARGN} WORKING_DIRECTORY ${PREFIX}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "${program} ${ARGN}: exit status ${status}, expected ${expected_status}\n${output}")
  endif()
  string(FIND "${output}" "${expected_text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${program} ${ARGN} did not say \"${expected_text}\":\n${output}")
  endif()
endfunction()

expect_run(quendra 0 "usage: quendra" --help)
expect_run(quendra 0 "quendra ${VERSION}\n" --version)
expect_run(pembra 1 "USAGE inputfile hfmtextfile hfmbinfile")
expect_run(pembra 0 "pembra ${VERSION}\n" --version)

# The installed builder's run path leads from its own folder to the
# installed library, and nowhere into the build tree.
execute_process(COMMAND ${READELF} -d ${PREFIX}/${BINDIR}/quendra OUTPUT_VARIABLE dynamic)
string(REGEX MATCH "\\(RUNPATH\\)[^[]*\\[([^]]*)\\]" runpath "${dynamic}")
set(runpath "${CMAKE_MATCH_1}")
if(NOT runpath STREQUAL "$ORIGIN/../${LIBDIR}")
  message(FATAL_ERROR "the installed quendra has the run path \"${runpath}\", not \"$ORIGIN/../${LIBDIR}\"")
endif()
string(REPLACE "$ORIGIN" "${PREFIX}/${BINDIR}" library_folder "${runpath}")
if(NOT EXISTS ${library_folder}/libtarvix.so)
  message(FATAL_ERROR "no libtarvix.so in ${library_folder}")
endif()
# Once the builder calls the library, the loader must take the installed one.
execute_process(COMMAND ldd ${PREFIX}/${BINDIR}/quendra OUTPUT_VARIABLE libraries)
if(libraries MATCHES "libtarvix\\.so => ([^ ]+)")
  file(REAL_PATH ${CMAKE_MATCH_1} loaded)
  file(REAL_PATH ${PREFIX}/${LIBDIR}/libtarvix.so installed)
  if(NOT loaded STREQUAL installed)
    message(FATAL_ERROR "the installed quendra loads ${loaded}, not ${installed}")
  endif()
endif()

file(REMOVE_RECURSE ${PREFIX})
