# Installs the build into STAGE as `make install` does (stripped) and checks
# what is there: each program in bin/ with its compressed manual page, the
# documents, the example files, the diskette under lib/ with stripped
# programs and no build files. Then runs the installed duewatch from PATH on
# the installed example files, headless, with a pinned date.
#   cmake -DBUILD=<build folder> -DSTAGE=<empty folder> "-DPROGRAMS=a;b" -DREADELF=readelf
#         -P check_install.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE} --strip
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

set(expected share/doc/duewatch/copyright share/doc/duewatch/changelog.gz
             share/duewatch/DUEWATCH.VNT share/duewatch/CALENDAR.VNT
             lib/duewatch/diskette/PLNSETUP.EXE lib/duewatch/diskette/INSTALL.BAT
             share/bash-completion/completions/vnt)
foreach(p ${PROGRAMS})
  list(APPEND expected bin/${p} share/man/man1/${p}.1.gz)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${STAGE}/share/duewatch/diskette)
  message(FATAL_ERROR "the diskette, which holds executables, is under share/")
endif()

# The installed vnt from PATH on the installed example files.
execute_process(COMMAND env PATH=${STAGE}/bin vnt check DUEWATCH.VNT CALENDAR.VNT
                WORKING_DIRECTORY ${STAGE}/share/duewatch
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed vnt check ended with ${rc}:\n${out}${err}")
endif()

file(GLOB_RECURSE stray ${STAGE}/lib/duewatch/diskette/*.cmake)
if(EXISTS ${STAGE}/lib/duewatch/diskette/CMakeFiles OR stray)
  message(FATAL_ERROR "the installed diskette holds build files: ${stray}")
endif()

# Stripped: no symbol table, no debugging sections.
file(GLOB diskette_programs ${STAGE}/lib/duewatch/diskette/*.EXE)
list(TRANSFORM PROGRAMS PREPEND ${STAGE}/bin/ OUTPUT_VARIABLE installed_programs)
foreach(program ${installed_programs} ${diskette_programs})
  execute_process(COMMAND ${READELF} -S --wide ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE sections)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "not an executable: ${program}")
  endif()
  if(sections MATCHES "\\.(symtab|debug_)")
    message(FATAL_ERROR "not stripped: ${program}")
  endif()
endforeach()

# No terminal and no keys: the first wait ends the run, and the final screen
# comes on standard error.
execute_process(
  COMMAND env -u DOSCON_SCREEN -u DOSCON_MACHINE -u DOSCON_KEYS -u DOSCON_SNAP PATH=${STAGE}/bin
          DOSCON_DATE=2027-01-05 duewatch DUEWATCH.VNT CALENDAR.VNT /90
  WORKING_DIRECTORY ${STAGE}/share/duewatch
  INPUT_FILE /dev/null OUTPUT_QUIET
  RESULT_VARIABLE rc ERROR_VARIABLE screen)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed duewatch ended with ${rc}:\n${screen}")
endif()
foreach(text "Duewatcher by MOXIL" "Date:  1/ 5/2027" "Quarterly estimated tax")
  string(FIND "${screen}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed duewatch did not show \"${text}\":\n${screen}")
  endif()
endforeach()
