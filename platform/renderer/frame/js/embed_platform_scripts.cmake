# Writes OUTPUT, a C++ file that defines one std::string_view per script,
# and kBodies, every script but the prelude:
#   cmake -DOUTPUT=<file.cc> -DSCRIPTS="<name>=<file.js>|..." -P embed_platform_scripts.cmake
# The bytes go in as a character array, so no text in a script can end the
# literal; a NUL byte in a script is refused.
set(out "// Generated from the platform scripts under platform/renderer/frame/js; do not edit.\n")
string(APPEND out "#include \"renderer/frame/platform_scripts.h\"\n\n#include <iterator>\n\nnamespace content::platform_scripts {\nnamespace {\n")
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
string(APPEND views "const std::string_view* const kBodies[] = {${bodies}};\n")
string(APPEND views "const size_t kBodyCount = std::size(kBodies);\n")
string(APPEND out "}  // namespace\n\n${views}\n}  // namespace content::platform_scripts\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
