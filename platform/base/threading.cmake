# Callbacks, weak pointers, sequences and task runners, run loops, the thread
# pool, timers, time, observer lists, locks, and the task environment.
target_sources(base PRIVATE
  functional/callback_internal.cc
  location.cc
  memory/weak_ptr.cc
  observer_list_types.cc
  profiler/main_thread_stack_sampling_profiler.cc
  profiler/stack_sampling_profiler.cc
  run_loop.cc
  sequence_checker.cc
  sequence_token.cc
  task/internal/task_queue.cc
  task/internal/task_queue_registry.cc
  task/internal/thread_loop.cc
  task/single_thread_task_executor.cc
  task/task_runner.cc
  task/thread_pool/thread_pool_impl.cc
  synchronization/synchronization.cc
  threading/platform_thread.cc
  threading/thread.cc
  threading/thread_checker.cc
  threading/thread_restrictions.cc
  time/default_clock.cc
  time/time.cc
  timer/timer.cc
  timer/wall_clock_timer.cc
)

target_sources(base_test_support PRIVATE
  test/task_environment.cc
)

target_sources(base_tests PRIVATE
  callback_list_unittest.cc
  functional/bind_unittest.cc
  memory/weak_ptr_unittest.cc
  observer_list_unittest.cc
  profiler/stack_sampling_profiler_unittest.cc
  run_loop_unittest.cc
  synchronization/waitable_event_unittest.cc
  task/bind_post_task_unittest.cc
  task/internal/task_queue_unittest.cc
  task/thread_pool_unittest.cc
  threading/thread_unittest.cc
  timer/timer_unittest.cc
  test/task_environment_unittest.cc
  test/test_future_unittest.cc
  test/required_tool_unittest.cc
  test/test_shard_unittest.cc
  time/time_unittest.cc
)
