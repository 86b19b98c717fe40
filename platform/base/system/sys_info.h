// Facts about the machine the process runs on.
#ifndef BASE_SYSTEM_SYS_INFO_H_
#define BASE_SYSTEM_SYS_INFO_H_

#include <cstdint>

namespace base {

class SysInfo {
 public:
  // The logical processors the process may use; at least 1.
  static int NumberOfProcessors();
  // Bytes of physical memory; 0 when unknown.
  static uint64_t AmountOfPhysicalMemory();
};

}  // namespace base

#endif  // BASE_SYSTEM_SYS_INFO_H_
