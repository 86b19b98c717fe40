// Memory dumps of a process, asked for by diagnostics pages. There is one
// process here (the renderers are contexts inside it), so a dump can be
// had of this process only: its "malloc" allocator dump (the bytes the
// allocator has taken from the system, under the metric "size") and its
// private footprint (anonymous resident memory plus swap, in KiB).
//
// The answer always comes as a task posted to the calling sequence, never
// within the call. A dump asked of another process, or one whose figures
// cannot be read, fails.
#ifndef SERVICES_RESOURCE_COORDINATOR_PUBLIC_CPP_MEMORY_INSTRUMENTATION_MEMORY_INSTRUMENTATION_H_
#define SERVICES_RESOURCE_COORDINATOR_PUBLIC_CPP_MEMORY_INSTRUMENTATION_MEMORY_INSTRUMENTATION_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/process/process.h"

namespace memory_instrumentation {

// One process's part of a dump.
struct ProcessMemoryDump {
  base::ProcessId pid = base::kNullProcessId;
  // The allocator dumps asked for that exist, by name, each with its
  // metrics by name.
  std::map<std::string, std::map<std::string, uint64_t>> allocator_dumps;
  uint32_t private_footprint_kb = 0;

  // The metric `metric` of allocator dump `dump`, when both exist.
  std::optional<uint64_t> GetMetric(std::string_view dump, std::string_view metric) const;
};

struct GlobalMemoryDump {
  std::vector<ProcessMemoryDump> process_dumps;
};

class MemoryInstrumentation {
 public:
  // `success` false comes with no dump.
  using RequestGlobalDumpCallback =
      base::OnceCallback<void(bool success, std::unique_ptr<GlobalMemoryDump> dump)>;

  // The process's instrumentation; it keeps no state of its own.
  static MemoryInstrumentation* GetInstance();

  MemoryInstrumentation(const MemoryInstrumentation&) = delete;
  MemoryInstrumentation& operator=(const MemoryInstrumentation&) = delete;

  // A dump of process `pid` (this process only) with those of
  // `allocator_dump_names` it knows ("malloc"; others are left out).
  void RequestGlobalDumpForPid(base::ProcessId pid,
                               const std::vector<std::string>& allocator_dump_names,
                               RequestGlobalDumpCallback callback);

  // The private footprint from a "/proc/<pid>/status" text: RssAnon plus
  // VmSwap, in KiB; none when RssAnon is missing or a figure is malformed.
  static std::optional<uint32_t> PrivateFootprintFromStatus(std::string_view status);

 private:
  MemoryInstrumentation() = default;
};

}  // namespace memory_instrumentation

#endif  // SERVICES_RESOURCE_COORDINATOR_PUBLIC_CPP_MEMORY_INSTRUMENTATION_MEMORY_INSTRUMENTATION_H_
