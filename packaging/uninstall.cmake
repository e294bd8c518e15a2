# Removes what an install put in place, as its manifest lists it: each file
# (or link) named there, then each folder that held one and is left empty,
# upwards, where the folder is one of ours (its path names duewatch) or lies
# below STAGE (a DESTDIR: a staging folder holds nothing but the install).
# Nothing that the manifest does not name is removed: a folder that still
# holds anything stays. The manifest names the files without DESTDIR, so the
# same DESTDIR is given here as to the install.
#   cmake -DMANIFEST=build/install_manifest.txt [-DSTAGE=DESTDIR] -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "no install manifest at ${MANIFEST}: nothing was installed from this build "
                      "(make install writes it)")
endif()
file(STRINGS "${MANIFEST}" files)
if(STAGE)
  get_filename_component(STAGE "${STAGE}" ABSOLUTE)
endif()

set(folders)
set(removed 0)
foreach(f ${files})
  set(f "${STAGE}${f}")
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    if(IS_DIRECTORY "${f}" AND NOT IS_SYMLINK "${f}")
      message(WARNING "not removed, a folder where the manifest names a file: ${f}")
      continue()
    endif()
    file(REMOVE "${f}")
    math(EXPR removed "${removed} + 1")
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  list(APPEND folders "${dir}")
endforeach()

# A folder goes when it is empty and ours; then its parent is looked at.
function(ours dir out)
  set(${out} FALSE PARENT_SCOPE)
  if(STAGE)
    string(FIND "${dir}/" "${STAGE}/" at)
    if(at EQUAL 0 AND NOT dir STREQUAL STAGE)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  elseif(dir MATCHES "/duewatch(/|$)")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

list(REMOVE_DUPLICATES folders)
foreach(dir ${folders})
  while(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}")
    ours("${dir}" mine)
    if(NOT mine)
      break()
    endif()
    file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
message(STATUS "Removed ${removed} installed files")
