# Regenerates the screenshots from headless runs with a pinned date:
#   cmake -DDUEWATCH=... -DDOSCMD=... -DSCREEN2SVG=... -DDISKETTE=... \
#         -DWORK=... -DOUT=... -P screenshots.cmake
# OUT receives duewatch-pager.svg (the checker's pager on the diskette's two
# data files) and plnsetup-prompt.svg (the installer at its confirmation
# prompt, inside doscmd, onto a scratch hard disk with a fixed free space).
cmake_minimum_required(VERSION 3.20)

set(DATE 2027-01-05)
foreach(var DUEWATCH DOSCMD SCREEN2SVG DISKETTE WORK OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "screenshots.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${OUT})

# Runs a program headless: KEYS answers the waits, one line each; every wait
# is written to ${WORK}/${NAME}.snap. The screen of the first wait becomes
# ${OUT}/${NAME}.svg. With CHECK set, the picture must hold each word of
# EXPECT (a list).
function(shoot NAME TITLE KEYS EXPECT WORKDIR)
  set(snap ${WORK}/${NAME}.snap)
  file(WRITE ${WORK}/${NAME}.keys "${KEYS}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
            --unset=DOSCON_SCREEN --unset=DOSCON_MACHINE --unset=DOSCON_DATE --unset=COMSPEC
            DOSCON_KEYS=${WORK}/${NAME}.keys DOSCON_SNAP=${snap} DOSCON_CON=/dev/null
            ${ARGN}
    WORKING_DIRECTORY ${WORKDIR}
    INPUT_FILE /dev/null
    OUTPUT_FILE /dev/null
    ERROR_FILE ${WORK}/${NAME}.err)
  if(NOT EXISTS ${snap})
    message(FATAL_ERROR "${NAME}: the run showed no screen (see ${WORK}/${NAME}.err)")
  endif()
  execute_process(COMMAND ${SCREEN2SVG} --wait 1 --title ${TITLE} ${snap} ${OUT}/${NAME}.svg
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME}: screen2svg failed")
  endif()
  if(CHECK)
    file(READ ${OUT}/${NAME}.svg svg)
    foreach(word ${EXPECT})
      string(FIND "${svg}" ">${word}<" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${NAME}: the picture does not show \"${word}\"")
      endif()
    endforeach()
  endif()
  message(STATUS "Wrote ${OUT}/${NAME}.svg")
endfunction()

shoot(duewatch-pager "duewatch: the pager" "<Esc>" "Duewatcher;PgDn,;Esc" ${DISKETTE}
      DOSCON_DATE=${DATE} ${DUEWATCH} DUEWATCH.VNT CALENDAR.VNT /90)

set(disk ${WORK}/harddisk)
file(MAKE_DIRECTORY ${disk}/DOS)
file(WRITE ${disk}/AUTOEXEC.BAT "PATH C:\\DOS\r\n")
shoot(plnsetup-prompt "plnsetup: the confirmation prompt" "n" "Verify:;[Y/N]?" ${WORK}
      ${DOSCMD} --mount A=${DISKETTE} --readonly A --mount C=${disk} --free C=20971520
                --date ${DATE} /C INSTALL C:)
