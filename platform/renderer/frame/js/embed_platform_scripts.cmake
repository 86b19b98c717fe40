# Writes OUTPUT, a C++ file that defines one std::string_view per script,
# and, with the prelude among them (kPrelude), kPreludeLent: the names the
# prelude declares at its top level, which it lends every body:
#   cmake -DOUTPUT=<file.cc> -DSCRIPTS="<name>=<file.js>|..." -P embed_platform_scripts.cmake
# The bytes go in as a character array, so no text in a script can end the
# literal; a NUL byte in a script is refused. An embedder's scripts (run
# over the same prelude) are written the same way with -DHEADER=<its
# header> -DNAMESPACE=<its namespace>.
if(NOT DEFINED HEADER)
  set(HEADER "renderer/frame/platform_scripts.h")
endif()
if(NOT DEFINED NAMESPACE)
  set(NAMESPACE "content::platform_scripts")
endif()

# The names `file` declares at its top level, as "a, b, c" in `out`: a line
# that starts with const, let, function or class (at its first column) is
# such a declaration, as the prelude writes them. A declaration of another
# form (a destructuring one) fails the build rather than lend too little.
function(top_level_names file out)
  file(READ "${file}" text)
  # Each match ends at a line's end, or at a semicolon (a list separator).
  string(REGEX MATCHALL "\n(const|let|function|class) [^\n]*" declarations "\n${text}")
  set(names "")
  foreach(declaration ${declarations})
    string(STRIP "${declaration}" line)
    # Strings first, then bracketed parts, innermost out, then whatever is
    # left open on the line (an initializer going on below), so that a
    # default value or an argument list reads as no declarator.
    string(REGEX REPLACE "'[^']*'|\"[^\"]*\"|`[^`]*`" "''" line "${line}")
    set(previous "")
    while(NOT line STREQUAL previous)
      set(previous "${line}")
      string(REGEX REPLACE "\\([^()]*\\)|\\[[^][]*\\]|{[^{}]*}" "" line "${line}")
    endwhile()
    string(REGEX REPLACE "[[({].*$" "" line "${line}")
    if(line MATCHES "^(function|class) ([A-Za-z_$][A-Za-z0-9_$]*)")
      list(APPEND names "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^(const|let) (.*)$")
      string(REGEX REPLACE " =[^,]*" "" declarators "${CMAKE_MATCH_2}")
      string(REPLACE "," ";" declarators "${declarators}")
      foreach(name ${declarators})
        string(STRIP "${name}" name)
        if(NOT name MATCHES "^[A-Za-z_$][A-Za-z0-9_$]*$")
          message(FATAL_ERROR "${file}: a top-level declaration not understood: ${declaration}")
        endif()
        list(APPEND names "${name}")
      endforeach()
    endif()
  endforeach()
  list(JOIN names ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
set(out "// Generated from scripts embedded by platform/renderer/frame/js/embed_platform_scripts.cmake; do not edit.\n")
string(APPEND out "#include \"${HEADER}\"\n\n#include <iterator>\n\nnamespace ${NAMESPACE} {\nnamespace {\n")
set(views "")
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
  if(name STREQUAL "kPrelude")
    top_level_names("${file}" lent)
    string(APPEND views "const std::string_view kPreludeLent(\"${lent}\");\n")
  endif()
endforeach()
string(APPEND out "}  // namespace\n\n${views}\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
