# The standard library headers every unit pulls in, precompiled once per build
# tree with gcc and handed to each C++ unit through -include. gcc falls back
# to reading the header itself whenever the precompiled form does not fit a
# unit's flags (-Winvalid-pch says so), so a unit never depends on it for its
# meaning, and the clang lanes (which do not use it) keep the includes
# honest.
#
# The compiler cache hashes a checksum file next to the precompiled header
# instead of the file itself, which gcc does not write reproducibly: the sum
# covers the header, the compiler and the flags, so a fresh tree still hits
# the cache of an earlier one.
option(TALVEX_PRECOMPILED_STD_HEADERS "Precompile the standard headers (gcc)" ON)

function(talvex_precompiled_std_headers)
  if(NOT TALVEX_PRECOMPILED_STD_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/pch")
  set(header "${dir}/talvex_std.h")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/talvex_std_pch.h" "${header}" COPYONLY)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  # What every C++ unit of the tree is compiled with (CMake adds the standard,
  # position-independent code and visibility per target from the presets).
  separate_arguments(flags UNIX_COMMAND
    "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} -std=c++20 -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -pthread")
  add_custom_command(
    OUTPUT "${header}.gch" "${header}.gch.sum"
    COMMAND "${CMAKE_COMMAND}" "-DCOMPILER=${CMAKE_CXX_COMPILER}"
            "-DCOMPILER_VERSION=${CMAKE_CXX_COMPILER_VERSION}" "-DHEADER=${header}"
            "-DFLAGS=${flags}" -P "${CMAKE_SOURCE_DIR}/cmake/build_precompiled_header.cmake"
    DEPENDS "${header}" "${CMAKE_SOURCE_DIR}/cmake/build_precompiled_header.cmake"
    COMMENT "Precompiling the standard headers"
    VERBATIM)
  add_custom_target(talvex_std_pch DEPENDS "${header}.gch" "${header}.gch.sum")
  set(TALVEX_STD_PCH_HEADER "${header}" PARENT_SCOPE)
endfunction()

# Every C++ target of the tree waits for the precompiled header: a unit that
# ran before it would still be right, only slower.
function(talvex_use_precompiled_std_headers)
  if(NOT TARGET talvex_std_pch)
    return()
  endif()
  set(pending "${CMAKE_SOURCE_DIR}")
  while(pending)
    list(POP_FRONT pending directory)
    get_property(children DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        add_dependencies(${target} talvex_std_pch)
      endif()
    endforeach()
  endwhile()
endfunction()
