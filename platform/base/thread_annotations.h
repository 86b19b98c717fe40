// Clang thread-safety annotations (no-ops on other compilers):
//   int count_ GUARDED_BY(lock_);
#ifndef BASE_THREAD_ANNOTATIONS_H_
#define BASE_THREAD_ANNOTATIONS_H_

#if defined(__clang__)
// Clang checks these attributes at compile time under -Wthread-safety; they generate no code.
#define TALVEX_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TALVEX_THREAD_ANNOTATION(x)
#endif

// SpiderMonkey's headers define some of the same names with the same
// attributes; whichever comes first, ours stand.
#undef GUARDED_BY
#undef PT_GUARDED_BY
#undef LOCKABLE
#undef SCOPED_LOCKABLE
#undef EXCLUSIVE_LOCK_FUNCTION
#undef EXCLUSIVE_TRYLOCK_FUNCTION
#undef UNLOCK_FUNCTION
#undef EXCLUSIVE_LOCKS_REQUIRED
#undef LOCKS_EXCLUDED
#undef ASSERT_EXCLUSIVE_LOCK
#undef NO_THREAD_SAFETY_ANALYSIS

#define GUARDED_BY(x) TALVEX_THREAD_ANNOTATION(guarded_by(x))
// Guards what the pointer points to; the pointer itself needs GUARDED_BY as well if it is shared.
#define PT_GUARDED_BY(x) TALVEX_THREAD_ANNOTATION(pt_guarded_by(x))
#define LOCKABLE TALVEX_THREAD_ANNOTATION(lockable)
#define SCOPED_LOCKABLE TALVEX_THREAD_ANNOTATION(scoped_lockable)
// Without arguments the lock meant is the annotated object itself, as in a lock class's own
// methods.
#define EXCLUSIVE_LOCK_FUNCTION(...) TALVEX_THREAD_ANNOTATION(exclusive_lock_function(__VA_ARGS__))
// The first argument is the return value that means the lock was taken.
#define EXCLUSIVE_TRYLOCK_FUNCTION(...) \
  TALVEX_THREAD_ANNOTATION(exclusive_trylock_function(__VA_ARGS__))
#define UNLOCK_FUNCTION(...) TALVEX_THREAD_ANNOTATION(unlock_function(__VA_ARGS__))
// The caller holds the lock on entry and still holds it on return.
#define EXCLUSIVE_LOCKS_REQUIRED(...) \
  TALVEX_THREAD_ANNOTATION(exclusive_locks_required(__VA_ARGS__))
#define LOCKS_EXCLUDED(...) TALVEX_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ASSERT_EXCLUSIVE_LOCK(...) TALVEX_THREAD_ANNOTATION(assert_exclusive_lock(__VA_ARGS__))
// Skips the analysis of this function's body only.
#define NO_THREAD_SAFETY_ANALYSIS TALVEX_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif  // BASE_THREAD_ANNOTATIONS_H_
