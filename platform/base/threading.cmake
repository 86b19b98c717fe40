# Callbacks, weak pointers, sequences and task runners, run loops, the thread
# pool, timers, time, observer lists, locks, and the task environment.
target_sources(base PRIVATE
  functional/callback_internal.cc
  location.cc
  memory/weak_ptr.cc
  run_loop.cc
  sequence_checker.cc
  sequence_token.cc
  task/internal/task_queue.cc
  task/internal/task_queue_registry.cc
  task/internal/thread_loop.cc
  task/single_thread_task_executor.cc
  task/task_runner.cc
  threading/thread_checker.cc
  time/default_clock.cc
  time/time.cc
)

target_sources(base_test_support PRIVATE
  test/task_environment.cc
)

target_sources(base_tests PRIVATE
  functional/bind_unittest.cc
  memory/weak_ptr_unittest.cc
  run_loop_unittest.cc
  test/task_environment_unittest.cc
  time/time_unittest.cc
)
