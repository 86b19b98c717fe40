/*
 * Asks sysconf() about the machine and replaces its failure value of -1 with a fallback callers
 * can use.
 */
#include "base/system/sys_info.h"

#include <unistd.h>

namespace base {

// static
int SysInfo::NumberOfProcessors() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
}

// static
uint64_t SysInfo::AmountOfPhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) {
    return 0;
  }
  // Widened before multiplying: with a 32-bit long, 1048576 pages of 4096 bytes would overflow.
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

}  // namespace base
