#include "mac/dyld.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

// The kernel names the executable through /proc; that link is never longer
// than PATH_MAX.
static ssize_t ReadExecutableLink(char* out, size_t size) {
  return readlink("/proc/self/exe", out, size);
}

int _NSGetExecutablePath(char* buf, uint32_t* bufsize) {
  char path[PATH_MAX];
  ssize_t length = ReadExecutableLink(path, sizeof(path));
  if (length <= 0 || (size_t)length >= sizeof(path)) {
    return -2;
  }
  uint32_t needed = (uint32_t)length + 1;
  if (buf == NULL || *bufsize < needed) {
    *bufsize = needed;
    return -1;
  }
  memcpy(buf, path, (size_t)length);
  buf[length] = '\0';
  return 0;
}
