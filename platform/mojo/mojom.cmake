# Generated interface bindings.
#
#   talvex_mojom(<target>
#     SOURCES <x.mojom...>          definitions, beside this CMakeLists.txt
#     [DEPS <targets...>]           targets of imported modules, typemap libraries
#     [EXTRA_SOURCES <files...>]    hand-written typemap code
#     [TESTS <files...>] [SOLO_TESTS <files...>] [TEST_DEPS <targets...>]
#     [LAYER <layer>]               as talvex_component(); default from the path
#     [TEST_SUPPORT]                test-only definitions
#     [WEBUI])                      also <its path>.mojom-webui.h/.cc: the
#                                   interfaces described for the internal
#                                   pages' script bridge
#
# Each x.mojom becomes ${CMAKE_BINARY_DIR}/gen/<its path>.mojom.h/.cc (files
# under platform/ go to gen/platform/, matching the include roots), so that
# `#include "components/foo/x.mojom.h"` works. Imports name files by the same
# paths. That header gathers smaller ones, which a file that needs less
# includes instead:
#   <its path>.mojom-forward.h      enums, constants, names of records and
#                                   interfaces (a pointer or a Ptr is enough)
#   <its path>.mojom-records.h      the records and unions
#   <its path>.mojom-<interface>.h  one interface; records only named
# Each interface also gets translation units of its own,
# <its path>.mojom-<interface>.cc (and, for many methods,
# <...>-methods<k>.cc), with the header of its wire records,
# <...>-params.h (tests of the wire format include it), and a module of many
# structs spreads them over <its path>.mojom-records<k>.cc, so that a large
# module compiles in parallel and its users do not compile every interface's
# records. The generator is Python 3 and runs at build time; the
# list of generated files is read when the build is configured (kept between
# configures, see mojom_units.cmake), and a change to the file configures
# again.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TALVEX_MOJOM_GENERATOR "${CMAKE_CURRENT_LIST_DIR}/generator/mojom_generator.py")
file(GLOB TALVEX_MOJOM_GENERATOR_FILES "${CMAKE_CURRENT_LIST_DIR}/generator/*.py")
set(TALVEX_MOJOM_IMPORT_ROOTS "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/platform")
set(TALVEX_MOJOM_UNITS_DIR "${CMAKE_BINARY_DIR}/mojom_units")
include("${CMAKE_CURRENT_LIST_DIR}/mojom_units.cmake")

function(talvex_mojom target)
  cmake_parse_arguments(ARG "TEST_SUPPORT;WEBUI" "AREA;LAYER"
    "SOURCES;DEPS;EXTRA_SOURCES;TESTS;SOLO_TESTS;TEST_DEPS;FUZZERS" ${ARGN})
  set(imported "")
  foreach(dep ${ARG_DEPS})
    if(TARGET ${dep})
      get_property(files TARGET ${dep} PROPERTY TALVEX_MOJOM_FILES)
      list(APPEND imported ${files})
    endif()
  endforeach()

  set(generated "")
  set(own_files "")
  foreach(src ${ARG_SOURCES})
    get_filename_component(abs "${src}" ABSOLUTE)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${abs}")
    if(rel MATCHES "^platform/")
      string(REGEX REPLACE "^platform/" "" import_path "${rel}")
      set(out_dir "${CMAKE_BINARY_DIR}/gen/platform")
    else()
      set(import_path "${rel}")
      set(out_dir "${CMAKE_BINARY_DIR}/gen")
    endif()
    set(out "${out_dir}/${import_path}")
    talvex_mojom_list_units(units "${abs}" "${import_path}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${abs}")
    set(unit_outputs "")
    set(unit_sources "")
    foreach(unit ${units})
      list(APPEND unit_outputs "${out_dir}/${unit}")
      if(unit MATCHES "\\.cc$")
        list(APPEND unit_sources "${out_dir}/${unit}")
      endif()
    endforeach()
    add_custom_command(
      OUTPUT "${out}.h" "${out}.cc" ${unit_outputs}
      COMMAND Python3::Interpreter "${TALVEX_MOJOM_GENERATOR}"
              --import-root "${CMAKE_SOURCE_DIR}" --import-root "${CMAKE_SOURCE_DIR}/platform"
              --input "${abs}" --import-path "${import_path}" --output-dir "${out_dir}"
      DEPENDS "${abs}" ${TALVEX_MOJOM_GENERATOR_FILES} ${imported} ${own_files}
      COMMENT "Generating bindings for ${import_path}"
      VERBATIM)
    list(APPEND generated "${out}.cc")
    list(APPEND generated ${unit_sources})
    if(ARG_WEBUI)
      add_custom_command(
        OUTPUT "${out}-webui.h" "${out}-webui.cc"
        COMMAND Python3::Interpreter "${TALVEX_MOJOM_GENERATOR}"
                --import-root "${CMAKE_SOURCE_DIR}" --import-root "${CMAKE_SOURCE_DIR}/platform"
                --input "${abs}" --import-path "${import_path}" --output-dir "${out_dir}"
                --webui-descriptor
        DEPENDS "${abs}" ${TALVEX_MOJOM_GENERATOR_FILES} ${imported} ${own_files}
        COMMENT "Describing ${import_path} for internal pages"
        VERBATIM)
      list(APPEND generated "${out}-webui.cc")
    endif()
    list(APPEND own_files "${abs}")
  endforeach()

  set(extra "")
  if(ARG_TEST_SUPPORT)
    set(extra TEST_SUPPORT)
  endif()
  if(ARG_AREA)
    list(APPEND extra AREA ${ARG_AREA})
  endif()
  if(ARG_LAYER)
    list(APPEND extra LAYER ${ARG_LAYER})
  endif()
  # Generated code: the warnings the tree holds as errors stay warnings.
  set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS "${TALVEX_NO_ERROR_WARNINGS}")
  talvex_component(${target} ${extra}
    SOURCES ${generated} ${ARG_EXTRA_SOURCES}
    DEPS mojo ${ARG_DEPS}
    TESTS ${ARG_TESTS}
    SOLO_TESTS ${ARG_SOLO_TESTS}
    TEST_DEPS ${ARG_TEST_DEPS}
    FUZZERS ${ARG_FUZZERS})
  set_property(TARGET ${target} PROPERTY TALVEX_MOJOM_FILES ${imported} ${own_files})
endfunction()
