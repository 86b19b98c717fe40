# Declares the build's components.
#
#   talvex_component(<name>
#     [AREA <area>]            test executable the tests go to (default: from path)
#     [LAYER <layer>]          platform, engine or product (default: from path)
#     SOURCES <files...>
#     [DEPS <targets...>]      public dependencies
#     [PRIVATE_DEPS <targets...>]
#     [TESTS <files...>]       *_unittest.cc files beside the code
#     [SOLO_TESTS <files...>]  test files that must compile on their own (see
#                              the test batches below)
#     [TEST_DEPS <targets...>] extra dependencies of the tests (test support libs)
#     [FUZZERS <files...>]     *_fuzzer.cc files; each becomes a libFuzzer binary
#     [TEST_SUPPORT])          a test-only library: not linked into the framework
#
# Components are static libraries linked together into the framework. Tests of
# one area are gathered into one executable "<area>_unittests" to keep link
# time low.
#
# Layers. Every component belongs to one of three layers, and is given only the
# include roots its layer may use:
#   platform  everything under platform/: the stand-in for the platform. It
#             sees the platform root and its generated files, nothing else.
#   engine    the separately built engine modules (components/<name>/engine/
#             and below). They may use platform/base and their own module;
#             they see the platform root (for base/) and the source root (for
#             their own files).
#   product   everything else. It sees both roots.
# The "layers" test (tools/check_layers.py) fails on any include or dependency
# that crosses a layer the wrong way, and on any file that would be reachable
# under the same relative path from both roots.

set(TALVEX_PLATFORM_INCLUDE_ROOTS
    "${CMAKE_SOURCE_DIR}/platform" "${CMAKE_BINARY_DIR}/gen/platform")
set(TALVEX_ENGINE_INCLUDE_ROOTS "${CMAKE_SOURCE_DIR}" ${TALVEX_PLATFORM_INCLUDE_ROOTS})
set(TALVEX_INCLUDE_ROOTS "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/gen"
    ${TALVEX_PLATFORM_INCLUDE_ROOTS})
set(TALVEX_LAYERS platform engine product)

# The layer of the current directory: platform/... is the platform, the engine
# modules' directories are the engine, the rest is the product.
function(_talvex_default_layer out)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  if(rel MATCHES "^platform(/|$)")
    set(layer platform)
  elseif(rel MATCHES "^components/[^/]+/engine(/|$)")
    set(layer engine)
  else()
    set(layer product)
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

function(_talvex_default_area out)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 first)
  if(first STREQUAL "components")
    list(LENGTH parts n)
    if(n GREATER 1)
      list(GET parts 1 second)
      set(first "${second}")
    endif()
  endif()
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

function(talvex_component name)
  cmake_parse_arguments(ARG "TEST_SUPPORT" "AREA;LAYER"
    "SOURCES;DEPS;PRIVATE_DEPS;TESTS;SOLO_TESTS;TEST_DEPS;FUZZERS" ${ARGN})
  if(NOT ARG_AREA)
    _talvex_default_area(ARG_AREA)
  endif()
  if(NOT ARG_LAYER)
    _talvex_default_layer(ARG_LAYER)
  endif()
  if(NOT ARG_LAYER IN_LIST TALVEX_LAYERS)
    message(FATAL_ERROR "${name}: unknown layer \"${ARG_LAYER}\" (one of ${TALVEX_LAYERS})")
  endif()
  if(ARG_LAYER STREQUAL "platform")
    set(roots ${TALVEX_PLATFORM_INCLUDE_ROOTS})
  elseif(ARG_LAYER STREQUAL "engine")
    set(roots ${TALVEX_ENGINE_INCLUDE_ROOTS})
  else()
    set(roots ${TALVEX_INCLUDE_ROOTS})
  endif()
  # One line per component for the layers test:
  # name|layer|source dir|sources and tests|dependencies.
  set(files ${ARG_SOURCES} ${ARG_TESTS} ${ARG_SOLO_TESTS} ${ARG_FUZZERS})
  list(JOIN files "," files)
  set(deps ${ARG_DEPS} ${ARG_PRIVATE_DEPS} ${ARG_TEST_DEPS})
  list(JOIN deps "," deps)
  set_property(GLOBAL APPEND PROPERTY TALVEX_LAYER_MANIFEST
               "${name}|${ARG_LAYER}|${CMAKE_CURRENT_SOURCE_DIR}|${files}|${deps}")

  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${roots})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${roots})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(NOT ARG_TEST_SUPPORT AND ARG_SOURCES)
    set_property(GLOBAL APPEND PROPERTY TALVEX_FRAMEWORK_LIBS ${name})
  endif()

  if(ARG_TESTS OR ARG_SOLO_TESTS)
    _talvex_test_batches(${name}_tests batches ${ARG_TESTS})
    add_library(${name}_tests OBJECT ${batches} ${ARG_SOLO_TESTS})
    # Test code is mostly glue around the code it tests, which keeps its own
    # optimisation: at -O1 it compiles in about two thirds of the time. gcc's
    # maybe-uninitialized analysis at -O1 flags moves out of optionals that
    # are set (test futures' values): off for test code only.
    target_compile_options(${name}_tests PRIVATE -O1
                           $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    target_link_libraries(${name}_tests PUBLIC ${name} ${ARG_TEST_DEPS}
                          GTest::gtest GTest::gmock)
    set_property(GLOBAL APPEND PROPERTY TALVEX_TESTS_${ARG_AREA} ${name}_tests)
    get_property(areas GLOBAL PROPERTY TALVEX_TEST_AREAS)
    if(NOT ARG_AREA IN_LIST areas)
      set_property(GLOBAL APPEND PROPERTY TALVEX_TEST_AREAS ${ARG_AREA})
    endif()
  endif()

  foreach(src ${ARG_FUZZERS})
    talvex_fuzzer("${src}" DEPS ${name} ${ARG_TEST_DEPS})
  endforeach()
endfunction()

# Test files compile in batches: a batch is one translation unit that
# includes a few of a component's test files, so that what they share (the
# test framework, the interface bindings, the platform's headers) is parsed,
# instantiated and compiled once per batch instead of once per file. A batch
# holds up to TALVEX_TEST_BATCH_FILES files and, past its first, no more than
# TALVEX_TEST_BATCH_BYTES of source, so that no batch becomes the build's
# long pole. Files keep their place in the list, so adding a test file
# changes only its own batch. A file that cannot share a unit with others
# goes in the component's SOLO_TESTS instead.
set(TALVEX_TEST_BATCH_FILES 8)
set(TALVEX_TEST_BATCH_BYTES 60000)

# Sets <out> to the batch units of test target <target> made from <files>
# (kept as header-only sources of the target, so that they still show as its
# files). Each unit includes its files by paths relative to itself: the unit
# is the same in every checkout, which keeps the compiler cache's entries
# shared between checkouts.
function(_talvex_test_batches target out)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  set(units "")
  set(content "")
  set(count 0)
  set(bytes 0)
  set(index 0)
  foreach(src ${ARGN})
    get_filename_component(path "${src}" ABSOLUTE)
    file(SIZE "${path}" size)
    math(EXPR next_bytes "${bytes} + ${size}")
    if(count GREATER 0 AND (count EQUAL TALVEX_TEST_BATCH_FILES OR
                            next_bytes GREATER TALVEX_TEST_BATCH_BYTES))
      _talvex_write_test_batch("${dir}" ${index} "${content}" unit)
      list(APPEND units "${unit}")
      math(EXPR index "${index} + 1")
      set(content "")
      set(count 0)
      set(next_bytes ${size})
    endif()
    file(RELATIVE_PATH rel "${dir}" "${path}")
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    set(bytes ${next_bytes})
  endforeach()
  if(count GREATER 0)
    _talvex_write_test_batch("${dir}" ${index} "${content}" unit)
    list(APPEND units "${unit}")
  endif()
  # Batches left from a longer list are no longer built.
  file(GLOB old_units "${dir}/batch_*.cc")
  foreach(old_unit ${old_units})
    if(NOT old_unit IN_LIST units)
      file(REMOVE "${old_unit}")
    endif()
  endforeach()
  set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
  # gcc takes an included file for a header shared between units and warns
  # when a test's class there derives from one in an anonymous namespace;
  # each test file is in a single unit.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${units} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set(${out} ${units} ${ARGN} PARENT_SCOPE)
endfunction()

# Writes batch <index> under <dir> only when its text changed, so that a
# configure leaves unchanged batches (and their objects) as they are.
function(_talvex_write_test_batch dir index content out)
  set(unit "${dir}/batch_${index}.cc")
  set(text "// Generated by the build: these test files compile as one unit.\n${content}")
  file(WRITE "${unit}.new" "${text}")
  file(COPY_FILE "${unit}.new" "${unit}" ONLY_IF_DIFFERENT)
  file(REMOVE "${unit}.new")
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

# Declares one libFuzzer target from <source> (built only when TALVEX_FUZZ is
# on). The seed corpus lives beside it, in <fuzzer name>_corpus/.
#   talvex_fuzzer(<source> DEPS <targets...>)
function(talvex_fuzzer src)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT TALVEX_FUZZ)
    return()
  endif()
  get_filename_component(fuzzer "${src}" NAME_WE)
  # The corpus sits beside the source, which may be in a sub-directory.
  get_filename_component(src_dir "${src}" ABSOLUTE)
  get_filename_component(src_dir "${src_dir}" DIRECTORY)
  add_executable(${fuzzer} ${src})
  target_link_libraries(${fuzzer} PRIVATE ${ARG_DEPS})
  target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
  target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${fuzzer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzzers")
  set_property(GLOBAL APPEND PROPERTY TALVEX_FUZZERS
               "${fuzzer}|${src_dir}/${fuzzer}_corpus")
endfunction()

# Adds every immediate sub-directory of <dir> that has a CMakeLists.txt, and
# <dir> itself when it has one. New components need no edit here.
function(talvex_add_component_tree dir)
  set(root "${CMAKE_SOURCE_DIR}/${dir}")
  if(NOT IS_DIRECTORY "${root}")
    return()
  endif()
  if(EXISTS "${root}/CMakeLists.txt")
    add_subdirectory("${root}" "${CMAKE_BINARY_DIR}/${dir}")
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true "${root}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${child}")
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${child}")
      talvex_add_component_tree("${rel}")
    endif()
  endforeach()
endfunction()

# The areas whose tests take long enough to be worth running in shards:
# <area>=<shards>, sized from measured runs (a shard of whole suites takes
# some seconds; a suite with a long one-time set-up sets the floor). Areas
# not named run as one entry.
set(TALVEX_TEST_SHARDS
    talvex_wallet=12 ipfs=8 browser=6 launcher=3 platform=2 p3a=2)

# Seconds one test entry may run: a test that hangs (an unbounded wait
# that a loaded machine lets slip) fails its entry instead of holding the
# whole run. The slowest entries take a few minutes on a machine loaded
# several times over.
set(TALVEX_TEST_TIMEOUT 600)

# How many shards the area's tests run in, and the CTest cost of each (the
# larger the cost, the earlier CTest starts the entry in a run without
# timings from an earlier one).
function(_talvex_test_shards area out_shards out_cost)
  set(shards 1)
  foreach(entry ${TALVEX_TEST_SHARDS})
    if(entry MATCHES "^${area}=([0-9]+)$")
      set(shards ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out_shards} ${shards} PARENT_SCOPE)
  math(EXPR cost "${shards} * 10")
  set(${out_cost} ${cost} PARENT_SCOPE)
endfunction()

function(talvex_finalize_tests)
  get_property(areas GLOBAL PROPERTY TALVEX_TEST_AREAS)
  foreach(area ${areas})
    get_property(libs GLOBAL PROPERTY TALVEX_TESTS_${area})
    add_executable(${area}_unittests "${CMAKE_SOURCE_DIR}/platform/base/test/run_all_unittests.cc")
    target_link_libraries(${area}_unittests PRIVATE ${libs} base_test_support)
    set_target_properties(${area}_unittests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    set(environment "TALVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR};TALVEX_BUILD_DIR=${CMAKE_BINARY_DIR}")
    _talvex_test_shards(${area} shards cost)
    if(shards EQUAL 1)
      add_test(NAME ${area}_unittests COMMAND ${area}_unittests)
      set_tests_properties(${area}_unittests PROPERTIES ENVIRONMENT "${environment}"
        TIMEOUT ${TALVEX_TEST_TIMEOUT})
    else()
      # One CTest entry per shard of the executable, so that the slow areas'
      # tests run side by side; the executable deals its suites to the shards
      # (platform/base/test/run_all_unittests.cc).
      foreach(number RANGE 1 ${shards})
        set(name ${area}_unittests_${number}of${shards})
        add_test(NAME ${name} COMMAND ${area}_unittests)
        set_tests_properties(${name} PROPERTIES
          ENVIRONMENT "${environment};TALVEX_TEST_SHARD=${number}/${shards}"
          COST ${cost} TIMEOUT ${TALVEX_TEST_TIMEOUT})
      endforeach()
    endif()
  endforeach()
  get_property(fuzzers GLOBAL PROPERTY TALVEX_FUZZERS)
  set(lines "")
  foreach(entry ${fuzzers})
    string(APPEND lines "${entry}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/fuzzers.txt" "${lines}")

  get_property(manifest GLOBAL PROPERTY TALVEX_LAYER_MANIFEST)
  list(JOIN manifest "\n" manifest)
  file(WRITE "${CMAKE_BINARY_DIR}/layers.txt" "${manifest}\n")
  add_test(NAME layers
           COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/check_layers.py"
                   --source-dir "${CMAKE_SOURCE_DIR}" --build-dir "${CMAKE_BINARY_DIR}"
                   --manifest "${CMAKE_BINARY_DIR}/layers.txt")
  add_test(NAME layers_check_tests
           COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/check_layers_unittest.py")
endfunction()
