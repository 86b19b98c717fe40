# Values and JSON, files and paths, features and field trials, histograms and
# user actions, dumps without crashing, strings and encodings, tokens and
# random bytes.
target_sources(base PRIVATE
  base64.cc
  debug/alias.cc
  debug/crash_logging.cc
  debug/dump_without_crashing.cc
  feature_list.cc
  hash/keccak_f1600.cc
  files/file_enumerator.cc
  files/file_path.cc
  files/file_util.cc
  files/important_file_writer.cc
  files/memory_mapped_file.cc
  files/scoped_temp_dir.cc
  json/json_file_value_serializer.cc
  json/json_parser.cc
  json/json_reader.cc
  json/json_string_value_serializer.cc
  json/json_writer.cc
  json/string_escape.cc
  json/values_util.cc
  metrics/field_trial.cc
  metrics/field_trial_params.cc
  metrics/histogram.cc
  metrics/histogram_base.cc
  metrics/histogram_functions.cc
  metrics/histogram_samples.cc
  metrics/statistics_recorder.cc
  memory/wiping_allocator.cc
  metrics/user_metrics.cc
  rand_util.cc
  strings/escape.cc
  strings/string_number_conversions.cc
  strings/string_split.cc
  strings/string_util.cc
  strings/stringprintf.cc
  strings/utf_string_conversion_utils.cc
  strings/utf_string_conversions.cc
  supports_user_data.cc
  trace_event/trace_event.cc
  unguessable_token.cc
  values.cc
  version.cc
)

target_sources(base_test_support PRIVATE
  test/scoped_decimal_comma_locale.cc
  test/metrics/histogram_tester.cc
  test/metrics/user_action_tester.cc
  test/scoped_feature_list.cc
)

# The test object library only exists in builds that compile tests.
if(TARGET base_tests)
  target_sources(base_tests PRIVATE
    base64_unittest.cc
    debug/dump_without_crashing_unittest.cc
    feature_list_unittest.cc
    files/file_path_unittest.cc
    files/file_util_unittest.cc
    files/important_file_writer_unittest.cc
    hash/keccak_f1600_unittest.cc
    json/json_reader_unittest.cc
    json/json_value_serializer_unittest.cc
    memory/wiping_allocator_unittest.cc
    json/json_writer_unittest.cc
    json/values_util_unittest.cc
    metrics/histogram_unittest.cc
    metrics/user_metrics_unittest.cc
    rand_util_unittest.cc
    strings/escape_unittest.cc
    strings/string_number_conversions_unittest.cc
    strings/string_split_unittest.cc
    strings/string_util_unittest.cc
    strings/utf_string_conversions_unittest.cc
    trace_event/trace_event_unittest.cc
    unguessable_token_unittest.cc
    values_unittest.cc
    version_unittest.cc
  )
endif()

talvex_fuzzer(json/json_reader_fuzzer.cc DEPS base)
talvex_fuzzer(feature_list_fuzzer.cc DEPS base)
