# Fails unless `groff -man -ww -z PAGE` runs cleanly and says nothing.
#   cmake -DGROFF=/usr/bin/groff -DPAGE=duewatch.1 -P check_manpage.cmake
if(NOT GROFF OR NOT EXISTS "${GROFF}")
  message(FATAL_ERROR "groff is not installed (Debian package groff-base)")
endif()
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not render cleanly (status ${rc}):\n${out}${err}")
endif()
