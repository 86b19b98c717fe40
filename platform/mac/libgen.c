#include "mac/libgen.h"

#include <errno.h>
#include <limits.h>
#include <string.h>

char* mac_dirname(const char* path) {
  static _Thread_local char result[PATH_MAX];
  if (path == NULL || *path == '\0') {
    strcpy(result, ".");
    return result;
  }
  size_t end = strlen(path);
  // Trailing slashes do not count: "a/b/" names "a/b".
  while (end > 1 && path[end - 1] == '/') {
    --end;
  }
  // Drop the last component.
  while (end > 0 && path[end - 1] != '/') {
    --end;
  }
  if (end == 0) {
    strcpy(result, ".");
    return result;
  }
  // Drop the slashes before it, but keep a lone root.
  while (end > 1 && path[end - 1] == '/') {
    --end;
  }
  if (end >= sizeof(result)) {
    errno = ENAMETOOLONG;
    return NULL;
  }
  memcpy(result, path, end);
  result[end] = '\0';
  return result;
}
