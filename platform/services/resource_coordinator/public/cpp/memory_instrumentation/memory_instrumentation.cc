/*
 * Measures the memory of the running process and hands the figures to a callback. A request reads
 * the kernel's status text, adds up the footprint from two of its lines and, when asked, takes the
 * allocator's totals. A dump object is made only when the footprint could be worked out, so a null
 * dump is what marks failure. Both outcomes leave through the same posted task.
 */
#include "services/resource_coordinator/public/cpp/memory_instrumentation/memory_instrumentation.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"

namespace memory_instrumentation {
namespace {

// The status file is a few KiB; anything past this is not one.
constexpr size_t kMaxStatusBytes = 64 * 1024;

// The KiB figure of `key` ("RssAnon:   1234 kB"): none when absent or not
// a number in kB; `present` tells an absent key from a malformed one.
std::optional<uint64_t> StatusKb(std::string_view status, std::string_view key, bool* present) {
  *present = false;
  for (std::string_view line :
       base::SplitStringPiece(status, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    // The colon test keeps a key from matching a longer one that starts the same way, and the size
    // test before it keeps the index in range.
    if (!base::StartsWith(line, key) || line.size() <= key.size() || line[key.size()] != ':') {
      continue;
    }
    *present = true;
    std::vector<std::string_view> parts = base::SplitStringPiece(
        line.substr(key.size() + 1), " \t", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    uint64_t value = 0;
    // " 1234 kB" must split into exactly a number and the unit. The first line with the key
    // decides; later ones are not looked at.
    if (parts.size() != 2 || parts[1] != "kB" || !base::StringToUint64(parts[0], &value)) {
      return std::nullopt;
    }
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint64_t> ProcessMemoryDump::GetMetric(std::string_view dump,
                                                     std::string_view metric) const {
  auto found = allocator_dumps.find(std::string(dump));
  if (found == allocator_dumps.end()) {
    return std::nullopt;
  }
  // Lookups use find, so asking never adds an entry. A metric of 0 is returned as 0, distinct from
  // none.
  auto value = found->second.find(std::string(metric));
  return value == found->second.end() ? std::nullopt : std::optional<uint64_t>(value->second);
}

// static
MemoryInstrumentation* MemoryInstrumentation::GetInstance() {
  static MemoryInstrumentation instance;
  return &instance;
}

// static
std::optional<uint32_t> MemoryInstrumentation::PrivateFootprintFromStatus(std::string_view status) {
  bool present = false;
  std::optional<uint64_t> anon = StatusKb(status, "RssAnon", &present);
  // Here an absent line and a malformed one both fail, so `present` is not consulted.
  if (!anon) {
    return std::nullopt;
  }
  // A kernel without swap accounting has no VmSwap line: none swapped.
  std::optional<uint64_t> swap = StatusKb(status, "VmSwap", &present);
  // Only a VmSwap line that is there but unreadable fails. With RssAnon 1200 kB, a swap of 300 kB
  // gives 1500, and no swap line gives 1200.
  if (present && !swap) {
    return std::nullopt;
  }
  const uint64_t total = *anon + swap.value_or(0);
  // The sum is capped at the 32-bit maximum, as a plain cast would wrap to a small figure.
  return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

void MemoryInstrumentation::RequestGlobalDumpForPid(
    base::ProcessId pid, const std::vector<std::string>& allocator_dump_names,
    RequestGlobalDumpCallback callback) {
  std::unique_ptr<GlobalMemoryDump> dump;
  std::string status;
  std::optional<uint32_t> footprint;
  // The pid is tested first because the file read is that of the calling process. The footprint is
  // assigned inside the condition, so the body runs only with a value.
  if (pid == getpid() &&
      base::ReadFileToStringWithMaxSize(base::FilePath("/proc/self/status"), &status,
                                        kMaxStatusBytes) &&
      (footprint = PrivateFootprintFromStatus(status))) {
    ProcessMemoryDump process;
    process.pid = pid;
    process.private_footprint_kb = *footprint;
    if (std::find(allocator_dump_names.begin(), allocator_dump_names.end(), "malloc") !=
        allocator_dump_names.end()) {
      // What the allocator took from the system: its arenas and its
      // separately mapped blocks.
      const struct mallinfo2 info = mallinfo2();
      process.allocator_dumps["malloc"]["size"] = info.arena + info.hblkhd;
    }
    dump = std::make_unique<GlobalMemoryDump>();
    dump->process_dumps.push_back(std::move(process));
  }
  // Taken before the bind below, which moves `dump` away among arguments whose evaluation order is
  // not fixed.
  const bool success = dump != nullptr;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(callback), success, std::move(dump)));
}

}  // namespace memory_instrumentation
