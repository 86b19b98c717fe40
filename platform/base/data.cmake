# Values and JSON, files and paths, strings and encodings, random bytes.
target_sources(base PRIVATE
  files/file_enumerator.cc
  files/file_path.cc
  files/file_util.cc
  files/important_file_writer.cc
  files/scoped_temp_dir.cc
  json/json_parser.cc
  json/json_reader.cc
  json/json_writer.cc
  json/string_escape.cc
  rand_util.cc
  strings/string_number_conversions.cc
  strings/string_split.cc
  strings/string_util.cc
  strings/stringprintf.cc
  strings/utf_string_conversion_utils.cc
  strings/utf_string_conversions.cc
  values.cc
)

# The test object library only exists in builds that compile tests.
if(TARGET base_tests)
  target_sources(base_tests PRIVATE
    files/file_path_unittest.cc
    files/file_util_unittest.cc
    json/json_reader_unittest.cc
    json/json_writer_unittest.cc
    rand_util_unittest.cc
    strings/string_number_conversions_unittest.cc
    strings/string_split_unittest.cc
    strings/string_util_unittest.cc
    strings/utf_string_conversions_unittest.cc
    values_unittest.cc
  )
endif()

talvex_fuzzer(json/json_reader_fuzzer.cc DEPS base)
