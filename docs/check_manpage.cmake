# Fails unless `groff -man -ww -z PAGE` runs cleanly and says nothing, and
# its SEE ALSO section names each of the OTHERS pages.
#   cmake -DGROFF=/usr/bin/groff -DPAGE=duewatch.1 "-DOTHERS=doscmd;vnt" -P check_manpage.cmake
if(NOT GROFF OR NOT EXISTS "${GROFF}")
  message(FATAL_ERROR "groff is not installed (Debian package groff-base)")
endif()
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not render cleanly (status ${rc}):\n${out}${err}")
endif()

file(READ ${PAGE} text)
string(FIND "${text}" ".SH SEE ALSO" see_also)
if(see_also EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no SEE ALSO section")
endif()
string(SUBSTRING "${text}" ${see_also} -1 see_also_text)
foreach(other ${OTHERS})
  string(FIND "${see_also_text}" ".BR ${other} (1)" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE}: SEE ALSO does not name ${other}(1)")
  endif()
endforeach()
