# Command line and process-level start-up helpers of the base library.
target_sources(base PRIVATE
  apple/bundle_locations.cc
  at_exit.cc
  apple/library_directories.cc
  mac/mac_util.cc
  base_paths.cc
  command_line.cc
  path_service.cc
)
if(TARGET base_tests)
  target_sources(base_tests PRIVATE
    at_exit_unittest.cc
    command_line_unittest.cc
    path_service_unittest.cc
  )
endif()
talvex_fuzzer(command_line_fuzzer.cc DEPS base)
# Child processes: launching, bounded waits, termination and the process list.
target_sources(base PRIVATE process/process.cc)
if(TARGET base_tests)
  target_sources(base_tests PRIVATE process/process_unittest.cc)
endif()
# The machine: processors and memory.
target_sources(base PRIVATE system/sys_info.cc)
