// Keys of the content layer's paths, for base::PathService.
#ifndef CONTENT_PUBLIC_COMMON_CONTENT_PATHS_H_
#define CONTENT_PUBLIC_COMMON_CONTENT_PATHS_H_

namespace content {

enum {
  PATH_START = 4000,

  // The executable every renderer, utility, GPU and plug-in process is
  // started from. The running executable unless the embedder overrides it.
  CHILD_PROCESS_EXE = PATH_START,

  PATH_END
};

// Makes PathService answer the keys above. Run once at start-up; running it
// again changes nothing.
void RegisterPathProvider();

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_CONTENT_PATHS_H_
