# cmake -DDIR=<the page's folder> -DWORKER=<service-worker.js> -P BuildFiles.cmake
# Lists the build's files with their sizes and SHA-256 in vornix-files.json (the page
# counts its progress with it) and writes the service worker sw.js with the same list
# at its top, so that a new build is a new worker. Run after every build of the page.
cmake_minimum_required(VERSION 3.20)
get_filename_component(DIR "${DIR}" ABSOLUTE)
file(GLOB names RELATIVE "${DIR}" "${DIR}/*")
list(SORT names)
set(entries "")
set(contents "")
foreach(name IN LISTS names)
  # Not listed: the two files written here, and compressed copies a server may send
  # in the file's place.
  if(IS_DIRECTORY "${DIR}/${name}" OR name MATCHES "^(sw\\.js|vornix-files\\.json)$" OR name MATCHES "\\.(gz|br)$")
    continue()
  endif()
  file(SHA256 "${DIR}/${name}" hash)
  file(SIZE "${DIR}/${name}" size)
  if(entries)
    string(APPEND entries ",\n")
  endif()
  string(APPEND entries "    {\"name\": \"${name}\", \"size\": ${size}, \"sha256\": \"${hash}\"}")
  string(APPEND contents "${name} ${hash}\n")
endforeach()
if(NOT contents)
  message(FATAL_ERROR "no web build in '${DIR}'")
endif()
# The worker itself is part of the build too: a changed worker gets a cache of its own.
file(SHA256 "${WORKER}" worker_hash)
string(APPEND contents "sw.js ${worker_hash}\n")
string(SHA256 version "${contents}")
string(SUBSTRING "${version}" 0 16 version)
set(list "{\n  \"version\": \"${version}\",\n  \"files\": [\n${entries}\n  ]\n}")
file(WRITE "${DIR}/vornix-files.json" "${list}\n")
file(READ "${WORKER}" worker)
file(WRITE "${DIR}/sw.js" "const kBuild = ${list};\n\n${worker}")
