# talvex_proto(<target> PROTOS <files...>): runs protoc at build time and
# declares a static library of the generated C++ code. Outputs go under
# ${CMAKE_BINARY_DIR}/gen/<source path relative to the repo root>, so code
# includes them by their full path, e.g. "components/crx_file/crx3.pb.h"
# (for a file under platform/) or "components/foo/bar.pb.h".
function(talvex_proto target)
  cmake_parse_arguments(ARG "" "" "PROTOS" ${ARGN})
  set(srcs "")
  foreach(proto ${ARG_PROTOS})
    get_filename_component(abs "${proto}" ABSOLUTE)
    get_filename_component(name_we "${proto}" NAME_WE)
    get_filename_component(dir "${abs}" DIRECTORY)
    file(RELATIVE_PATH rel_dir "${CMAKE_SOURCE_DIR}" "${dir}")
    # Files under platform/ are included without the "platform/" prefix.
    string(REGEX REPLACE "^platform/" "" inc_dir "${rel_dir}")
    set(out_dir "${CMAKE_BINARY_DIR}/gen/${inc_dir}")
    set(cc "${out_dir}/${name_we}.pb.cc")
    set(h "${out_dir}/${name_we}.pb.h")
    add_custom_command(
      OUTPUT "${cc}" "${h}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
      COMMAND protobuf::protoc --cpp_out=${out_dir} -I "${dir}" "${abs}"
      DEPENDS "${abs}" protobuf::protoc
      COMMENT "protoc ${rel_dir}/${name_we}.proto"
      VERBATIM)
    list(APPEND srcs "${cc}")
  endforeach()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC "${CMAKE_BINARY_DIR}/gen")
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
  # Generated code is not ours to warn about.
  target_compile_options(${target} PRIVATE -w)
endfunction()
