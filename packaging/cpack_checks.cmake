# Read by cpack before it packs. The Debian package's Depends come from
# dpkg-shlibdeps; CPack leaves them out without a word when it is missing, so
# a package without them is refused here.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps (Debian's dpkg-dev) is missing, and the package would "
                        "have no Depends: tools/install-deps deb installs it")
  endif()
endif()
