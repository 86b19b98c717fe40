# The extra files the generator makes for one .mojom file (records units,
# per-interface units and their wire-record headers), as `--list-units`
# prints them, one a line. Asking costs a Python start per file on every
# configure, so each answer is kept in TALVEX_MOJOM_UNITS_DIR (one file per
# module, under its import path) with the digest of everything it depends
# on: the .mojom file, its import path and the generator's sources. Only a
# file whose digest changed is listed again.
#
#   talvex_mojom_list_units(<out var> <absolute .mojom path> <import path>)
#
# Reads TALVEX_MOJOM_GENERATOR, TALVEX_MOJOM_GENERATOR_FILES,
# TALVEX_MOJOM_IMPORT_ROOTS, TALVEX_MOJOM_UNITS_DIR and Python3_EXECUTABLE.
# <out var> gets a CMake list. A refusal by the generator stops the
# configure with its message and keeps nothing.

function(talvex_mojom_list_units out_var abs import_path)
  set(inputs "${import_path}")
  foreach(file ${TALVEX_MOJOM_GENERATOR_FILES} "${abs}")
    file(SHA256 "${file}" digest)
    string(APPEND inputs "|${digest}")
  endforeach()
  string(SHA256 key "${inputs}")
  set(kept "${TALVEX_MOJOM_UNITS_DIR}/${import_path}.units")

  if(EXISTS "${kept}")
    file(READ "${kept}" contents)
    string(FIND "${contents}" "\n" end_of_key)
    if(end_of_key GREATER 0)
      string(SUBSTRING "${contents}" 0 ${end_of_key} kept_key)
      if(kept_key STREQUAL key)
        math(EXPR start "${end_of_key} + 1")
        string(SUBSTRING "${contents}" ${start} -1 units)
        string(REPLACE "\n" ";" units "${units}")
        set(${out_var} "${units}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()

  set(roots "")
  foreach(root ${TALVEX_MOJOM_IMPORT_ROOTS})
    list(APPEND roots --import-root "${root}")
  endforeach()
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${TALVEX_MOJOM_GENERATOR}" ${roots}
            --input "${abs}" --import-path "${import_path}" --list-units
    OUTPUT_VARIABLE units RESULT_VARIABLE listed ERROR_VARIABLE list_error
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "talvex_mojom: ${import_path}: ${list_error}")
  endif()
  file(WRITE "${kept}" "${key}\n${units}")
  string(REPLACE "\n" ";" units "${units}")
  set(${out_var} "${units}" PARENT_SCOPE)
endfunction()
