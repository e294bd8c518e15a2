# Installs the build into STAGE and runs the installed duewatch from PATH on
# the installed example files, headless, with a pinned date.
#   cmake -DBUILD=<build folder> -DSTAGE=<empty folder> -P check_install.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

foreach(f bin/duewatch bin/plnsetup bin/doscmd
          share/man/man1/duewatch.1 share/man/man1/plnsetup.1 share/man/man1/doscmd.1
          share/duewatch/DUEWATCH.VNT share/duewatch/CALENDAR.VNT
          share/duewatch/diskette/PLNSETUP.EXE share/duewatch/diskette/INSTALL.BAT
          bin/vnt share/man/man1/vnt.1 share/bash-completion/completions/vnt)
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The installed vnt from PATH on the installed example files.
execute_process(COMMAND env PATH=${STAGE}/bin vnt check DUEWATCH.VNT CALENDAR.VNT
                WORKING_DIRECTORY ${STAGE}/share/duewatch
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed vnt check ended with ${rc}:\n${out}${err}")
endif()

file(GLOB_RECURSE stray ${STAGE}/share/duewatch/diskette/*.cmake)
if(EXISTS ${STAGE}/share/duewatch/diskette/CMakeFiles OR stray)
  message(FATAL_ERROR "the installed diskette holds build files: ${stray}")
endif()

# No terminal and no keys: the first wait ends the run, and the final screen
# comes on standard error.
execute_process(
  COMMAND env -u DOSCON_SCREEN -u DOSCON_KEYS -u DOSCON_SNAP PATH=${STAGE}/bin
          DOSCON_MACHINE=date=2027-01-05 duewatch DUEWATCH.VNT CALENDAR.VNT /90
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
