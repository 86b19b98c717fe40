# Checks talvex_mojom_list_units (mojom_units.cmake): the generator is asked
# once per content of a .mojom file and of the generator itself, and a kept
# answer is never served for other contents.
#   cmake -DPython3_EXECUTABLE=<python> -DGENERATOR_DIR=<generator/> \
#         -DWORK_DIR=<scratch dir> -P mojom_units_test.cmake
include("${CMAKE_CURRENT_LIST_DIR}/mojom_units.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/src/units_test")

# The real generator behind one that counts its runs.
set(runs_file "${WORK_DIR}/runs.txt")
set(counting "${WORK_DIR}/counting_generator.py")
file(WRITE "${counting}"
  "import runpy, sys\n"
  "with open(r'${runs_file}', 'a') as runs:\n"
  "    runs.write('run\\n')\n"
  "sys.argv[0] = r'${GENERATOR_DIR}/mojom_generator.py'\n"
  "runpy.run_path(sys.argv[0], run_name='__main__')\n")
file(GLOB TALVEX_MOJOM_GENERATOR_FILES "${GENERATOR_DIR}/*.py")
list(APPEND TALVEX_MOJOM_GENERATOR_FILES "${counting}")
set(TALVEX_MOJOM_GENERATOR "${counting}")
set(TALVEX_MOJOM_IMPORT_ROOTS "${WORK_DIR}/src")
set(TALVEX_MOJOM_UNITS_DIR "${WORK_DIR}/units")

set(mojom "${WORK_DIR}/src/units_test/sample.mojom")
set(import_path "units_test/sample.mojom")
set(one_interface "module units_test;\ninterface Pinger {\n  Ping();\n};\n")
set(two_interfaces "${one_interface}interface Echo {\n  Say(string text) => (string text);\n};\n")

function(expect_listing step contents expected_units expected_runs)
  if(NOT contents STREQUAL "")
    file(WRITE "${mojom}" "${contents}")
  endif()
  talvex_mojom_list_units(units "${mojom}" "${import_path}")
  if(NOT units STREQUAL expected_units)
    message(FATAL_ERROR "${step}: units '${units}', expected '${expected_units}'")
  endif()
  file(STRINGS "${runs_file}" runs)
  list(LENGTH runs run_count)
  if(NOT run_count EQUAL expected_runs)
    message(FATAL_ERROR "${step}: the generator ran ${run_count} times, expected ${expected_runs}")
  endif()
endfunction()

set(module_headers "units_test/sample.mojom-forward.h;units_test/sample.mojom-records.h")
set(pinger "units_test/sample.mojom-pinger.h;units_test/sample.mojom-pinger-params.h;units_test/sample.mojom-pinger.cc")
set(echo "units_test/sample.mojom-echo.h;units_test/sample.mojom-echo-params.h;units_test/sample.mojom-echo.cc")

expect_listing("first listing" "${one_interface}" "${module_headers};${pinger}" 1)
expect_listing("same file again" "" "${module_headers};${pinger}" 1)
expect_listing("rewritten alike" "${one_interface}" "${module_headers};${pinger}" 1)
expect_listing("an interface added" "${two_interfaces}" "${module_headers};${pinger};${echo}" 2)
expect_listing("the first contents back" "${one_interface}" "${module_headers};${pinger}" 3)
file(APPEND "${counting}" "# changed\n")
expect_listing("the generator changed" "" "${module_headers};${pinger}" 4)
expect_listing("after the generator change" "" "${module_headers};${pinger}" 4)
file(WRITE "${TALVEX_MOJOM_UNITS_DIR}/${import_path}.units" "not a key\nunits_test/forged.cc")
expect_listing("a damaged kept answer" "" "${module_headers};${pinger}" 5)
message(STATUS "mojom unit listings are kept and renewed as they should be")
