# talvex_proto(<target> PROTOS <files...>): runs protoc at build time and
# declares a static library of the generated C++ code. Outputs go under
# ${CMAKE_BINARY_DIR}/gen/<source path relative to the repo root>, so code
# includes them by their full path, e.g. "components/foo/bar.pb.h"; files
# under platform/ go to gen/platform/, matching the platform's include roots,
# and are included without the prefix ("components/crx_file/crx3.pb.h").
function(talvex_proto target)
  cmake_parse_arguments(ARG "" "" "PROTOS" ${ARGN})
  set(srcs "")
  set(gen_root "${CMAKE_BINARY_DIR}/gen")
  foreach(proto ${ARG_PROTOS})
    get_filename_component(abs "${proto}" ABSOLUTE)
    get_filename_component(name_we "${proto}" NAME_WE)
    get_filename_component(dir "${abs}" DIRECTORY)
    file(RELATIVE_PATH rel_dir "${CMAKE_SOURCE_DIR}" "${dir}")
    # Files under platform/ are included without the "platform/" prefix.
    if(rel_dir MATCHES "^platform/")
      set(gen_root "${CMAKE_BINARY_DIR}/gen/platform")
    endif()
    string(REGEX REPLACE "^platform/" "" inc_dir "${rel_dir}")
    set(out_dir "${gen_root}/${inc_dir}")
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
  target_include_directories(${target} PUBLIC "${gen_root}")
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
  # Generated code is not ours to warn about.
  target_compile_options(${target} PRIVATE -w)
endfunction()
