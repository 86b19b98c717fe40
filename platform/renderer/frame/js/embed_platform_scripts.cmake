# Writes OUTPUT, a C++ file that defines one std::string_view per script,
# and kBodies, every script but the prelude:
#   cmake -DOUTPUT=<file.cc> -DSCRIPTS="<name>=<file.js>|..." -P embed_platform_scripts.cmake
# The bytes go in as a character array, so no text in a script can end the
# literal; a NUL byte in a script is refused. An embedder's scripts (run
# over the same prelude) are written the same way with -DHEADER=<its
# header> -DNAMESPACE=<its namespace> -DBODIES=OFF (no kBodies).
if(NOT DEFINED HEADER)
  set(HEADER "renderer/frame/platform_scripts.h")
endif()
if(NOT DEFINED NAMESPACE)
  set(NAMESPACE "content::platform_scripts")
endif()
if(NOT DEFINED BODIES)
  set(BODIES ON)
endif()
set(out "// Generated from scripts embedded by platform/renderer/frame/js/embed_platform_scripts.cmake; do not edit.\n")
string(APPEND out "#include \"${HEADER}\"\n\n#include <iterator>\n\nnamespace ${NAMESPACE} {\nnamespace {\n")
set(views "")
set(bodies "")
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
foreach(entry ${SCRIPTS})
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR length "${hex_length} / 2")
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  # Looked for among whole bytes ("0x00," cannot straddle two); a regular
  # expression over the hex text backtracks deep enough on a large script
  # to overflow cmake's stack.
  string(FIND "${bytes}" "0x00," nul_at)
  if(NOT nul_at EQUAL -1)
    message(FATAL_ERROR "${file}: a NUL byte")
  endif()
  string(APPEND out "constexpr char ${name}Bytes[] = {${bytes}0};\n")
  string(APPEND views "const std::string_view ${name}(${name}Bytes, ${length});\n")
  if(NOT name STREQUAL "kPrelude")
    string(APPEND bodies "&${name}, ")
  endif()
endforeach()
if(BODIES)
  string(APPEND views "const std::string_view* const kBodies[] = {${bodies}};\n")
  string(APPEND views "const size_t kBodyCount = std::size(kBodies);\n")
endif()
string(APPEND out "}  // namespace\n\n${views}\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
