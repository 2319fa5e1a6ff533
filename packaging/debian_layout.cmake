# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the components are staged, a
# folder for each package, before it packs them: lays each package out as
# Debian wants it.  Every package gets the copyright file (the licence, in the
# machine-readable form) and the changelog in its own doc folder, and there
# its README.Debian when packaging/ holds PACKAGE.README.Debian; man pages
# and the changelog are compressed with gzip -9n, without the name and the
# time stamp, so that a package builds the same each time; programs are
# stripped; the modes are 0755 for folders and programs, 0644 for the rest,
# whatever the umask of the build and the checkout.
cmake_minimum_required(VERSION 3.20)

# The changelog's latest entry is the one for this version.
file(STRINGS "${CPACK_DRUV_CHANGELOG}" latest LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${CPACK_PACKAGE_VERSION}")
if(NOT latest MATCHES "^druv \\(${version_pattern}\\) ")
  message(FATAL_ERROR "${CPACK_DRUV_CHANGELOG} has no entry for ${CPACK_PACKAGE_VERSION} "
    "at its top (it begins: ${latest})")
endif()

# The copyright file: the licence's copyright line and its text, each line
# of the text indented, an empty one written as ".".
file(READ "${CPACK_DRUV_LICENSE}" licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "${CPACK_DRUV_LICENSE}: no copyright line followed by the licence text")
endif()
set(holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" text)
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: DRUV

Files: *
Copyright: ${holders}
License: Expat
 ${text}
")

# Runs the command ARGN; the packaging stops when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed: ${command}")
  endif()
endfunction()

file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(package_root IN LISTS staged)
  get_filename_component(group "${package_root}" NAME)
  string(TOUPPER "${group}" group)
  set(package "${CPACK_DEBIAN_${group}_PACKAGE_NAME}")
  if(NOT package)
    message(FATAL_ERROR "no Debian package name for the component group ${group}")
  endif()
  set(usr "${package_root}${CPACK_PACKAGING_INSTALL_PREFIX}")

  file(GLOB_RECURSE man_pages "${usr}/${CPACK_DRUV_MANDIR}/*.[1-9]")
  foreach(page IN LISTS man_pages)
    run(gzip -9nf "${page}")
  endforeach()

  set(doc "${usr}/${CPACK_DRUV_DATAROOTDIR}/doc/${package}")
  file(REMOVE "${doc}/LICENSE")
  file(WRITE "${doc}/copyright" "${copyright}")
  configure_file("${CPACK_DRUV_CHANGELOG}" "${doc}/changelog" COPYONLY)
  run(gzip -9nf "${doc}/changelog")
  set(readme "${CPACK_DRUV_PACKAGING_DIR}/${package}.README.Debian")
  if(EXISTS "${readme}")
    configure_file("${readme}" "${doc}/README.Debian" COPYONLY)
  endif()

  # Programs stripped as dh_strip strips them.
  file(GLOB_RECURSE files "${package_root}/*")
  foreach(file IN LISTS files)
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      run("${CPACK_DRUV_STRIP}" --remove-section=.comment --remove-section=.note "${file}")
    endif()
  endforeach()

  # Modes as dh_fixperms leaves them.
  run(find "${package_root}" -type d -exec chmod 0755 {} +)
  run(find "${package_root}" -type f -perm /111 -exec chmod 0755 {} +)
  run(find "${package_root}" -type f ! -perm /111 -exec chmod 0644 {} +)
endforeach()
