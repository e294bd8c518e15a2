# Installs the build into STAGE as `make install` does (stripped) and checks
# what is there: each program in bin/ with its compressed manual page, the
# documents, the example files, the diskette under lib/ with stripped
# programs and no build files, the timer's user units, which
# systemd-analyze verifies, naming the installed vnt, in a folder where
# systemctl --user looks for them, also for the package's prefix /usr
# (installed with DESTDIR, as CPack does). Then runs the installed duewatch
# from PATH on the installed example files, into a pipe, with a pinned date.
# The install names the staging component, so that make install's manifest
# stays as it was.
#   cmake -DBUILD=<build folder> -DSTAGE=<empty folder> "-DPROGRAMS=a;b" -DREADELF=readelf
#         -DCOMPONENT=<staging component> -DUNIT_DIR=lib/systemd/user
#         -DSYSTEMD_ANALYZE=<path> -P check_install.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE} --strip --component ${COMPONENT}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

set(expected share/doc/duewatch/copyright share/doc/duewatch/changelog.gz
             share/duewatch/DUEWATCH.VNT share/duewatch/CALENDAR.VNT
             lib/duewatch/diskette/PLNSETUP.EXE lib/duewatch/diskette/INSTALL.BAT
             share/bash-completion/completions/vnt
             ${UNIT_DIR}/duewatch-notify.service ${UNIT_DIR}/duewatch-notify.timer)
foreach(p ${PROGRAMS})
  list(APPEND expected bin/${p} share/man/man1/${p}.1.gz)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The copyright file in Debian's machine-readable form, for the MIT licence.
file(READ ${STAGE}/share/doc/duewatch/copyright copyright)
foreach(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
             "Copyright: 2026 the duewatch authors" "License: MIT")
  string(FIND "${copyright}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the copyright file does not say \"${text}\"")
  endif()
endforeach()
if(EXISTS ${STAGE}/share/duewatch/diskette)
  message(FATAL_ERROR "the diskette, which holds executables, is under share/")
endif()

# The units: the service runs the installed vnt, both pass systemd-analyze
# verify without a word (an unknown key is only a warning there), and
# systemctl --user looks in the folder for the prefixes of make install and
# the package.
file(STRINGS ${STAGE}/${UNIT_DIR}/duewatch-notify.service exec REGEX "^ExecStart=")
if(NOT exec STREQUAL "ExecStart=${STAGE}/bin/vnt notify")
  message(FATAL_ERROR "the service does not run the installed vnt: ${exec}")
endif()
if(NOT SYSTEMD_ANALYZE)
  message(FATAL_ERROR "systemd-analyze (Debian's systemd) is missing: tools/install-deps test installs it")
endif()
file(MAKE_DIRECTORY ${STAGE}-runtime)
file(CHMOD ${STAGE}-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND env XDG_RUNTIME_DIR=${STAGE}-runtime ${SYSTEMD_ANALYZE} --user verify --man=no
                        ${STAGE}/${UNIT_DIR}/duewatch-notify.service ${STAGE}/${UNIT_DIR}/duewatch-notify.timer
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "systemd-analyze verify found fault with the units (${rc}):\n${out}${err}")
endif()
execute_process(COMMAND env XDG_RUNTIME_DIR=${STAGE}-runtime ${SYSTEMD_ANALYZE} --user unit-paths
                RESULT_VARIABLE rc OUTPUT_VARIABLE unit_paths)
string(REPLACE "\n" ";" unit_paths "${unit_paths}")
file(REMOVE_RECURSE ${STAGE}-usr)
execute_process(COMMAND env DESTDIR=${STAGE}-usr ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                        --component ${COMPONENT}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install with DESTDIR failed:\n${err}")
endif()
file(STRINGS ${STAGE}-usr/usr/${UNIT_DIR}/duewatch-notify.service exec REGEX "^ExecStart=")
if(NOT exec STREQUAL "ExecStart=/usr/bin/vnt notify")
  message(FATAL_ERROR "the service under /usr does not run /usr/bin/vnt: ${exec}")
endif()
foreach(prefix /usr/local /usr)
  if(NOT "${prefix}/${UNIT_DIR}" IN_LIST unit_paths)
    message(FATAL_ERROR "systemctl --user does not look in ${prefix}/${UNIT_DIR}: ${unit_paths}")
  endif()
endforeach()
file(REMOVE_RECURSE ${STAGE}-usr ${STAGE}-runtime)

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

# No terminal and no keys: the pages of the list come on standard output.
execute_process(
  COMMAND env -u DOSCON_SCREEN -u DOSCON_MACHINE -u DOSCON_KEYS -u DOSCON_SNAP -u DOSCON_CON PATH=${STAGE}/bin
          DOSCON_DATE=2027-01-05 duewatch DUEWATCH.VNT CALENDAR.VNT /90
  WORKING_DIRECTORY ${STAGE}/share/duewatch
  INPUT_FILE /dev/null ERROR_QUIET
  RESULT_VARIABLE rc OUTPUT_VARIABLE screen)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed duewatch ended with ${rc}:\n${screen}")
endif()
foreach(text "Duewatcher by MOXIL" "Date:  1/ 5/2027" "Quarterly estimated tax")
  string(FIND "${screen}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed duewatch did not show \"${text}\":\n${screen}")
  endif()
endforeach()
