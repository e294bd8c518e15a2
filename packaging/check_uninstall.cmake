# Installs the build under DESTDIR=STAGE with the prefix /usr/local, as
# `make install DESTDIR=STAGE` does, then runs the uninstall script on the
# manifest that install wrote: STAGE must be empty again, and a file that the
# install did not put there must stay, with its folder.
#   cmake -DBUILD=<build folder> -DSTAGE=<folder> -DCOMPONENT=<staging component>
#         -DUNINSTALL=uninstall.cmake -P check_uninstall.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
set(manifest ${BUILD}/install_manifest_${COMPONENT}.txt)

function(install_stage)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                          ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr/local --component ${COMPONENT}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${err}")
  endif()
endfunction()
function(uninstall_stage)
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DSTAGE=${STAGE} -P ${UNINSTALL}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the uninstall failed:\n${out}${err}")
  endif()
endfunction()

install_stage()
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${STAGE}/*)
list(LENGTH installed count)
if(count LESS 10)
  message(FATAL_ERROR "the install put only ${count} files there: ${installed}")
endif()
uninstall_stage()
file(GLOB left LIST_DIRECTORIES true ${STAGE}/* ${STAGE}/.*)
if(left)
  file(GLOB_RECURSE below LIST_DIRECTORIES true ${STAGE}/*)
  message(FATAL_ERROR "left after the uninstall: ${below}")
endif()

# A file of someone else's beside ours keeps itself and its folders.
install_stage()
file(WRITE ${STAGE}/usr/local/bin/theirs "x")
file(WRITE ${STAGE}/usr/local/lib/duewatch/diskette/NOTES.TXT "x")
uninstall_stage()
foreach(kept usr/local/bin/theirs usr/local/lib/duewatch/diskette/NOTES.TXT)
  if(NOT EXISTS ${STAGE}/${kept})
    message(FATAL_ERROR "the uninstall removed ${kept}, which the install did not put there")
  endif()
endforeach()
file(GLOB_RECURSE left LIST_DIRECTORIES false ${STAGE}/*)
list(LENGTH left count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the uninstall left more than the two other files: ${left}")
endif()
file(REMOVE_RECURSE ${STAGE})
