// Running the IPFS node program for one command and collecting what it
// wrote.
#ifndef COMPONENTS_IPFS_COMMAND_OUTPUT_H_
#define COMPONENTS_IPFS_COMMAND_OUTPUT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/process/process.h"

namespace ipfs {

// More output than this from one command is a failure.
inline constexpr size_t kMaxCommandOutput = 8 * 1024 * 1024;

// Runs the command line `argv` (the program's path first, then its
// arguments in their order, as the node program's sub-commands need them)
// to its end with its standard output and standard
// error merged into one text, in the order it wrote them. `timeout_seconds`
// bounds the whole run from the launch, reading included; a command still
// running then (or holding its output open) is terminated. Returns the text
// only when the command exits with 0; a failing pipe, launch or read, the
// time-out, an exit code other than 0 and output past kMaxCommandOutput all
// give nothing, alike. Blocks: call it where blocking is allowed.
[[nodiscard]] std::optional<std::string> GetCommandOutputWithTimeout(
    const std::vector<std::string>& argv, base::LaunchOptions options, int timeout_seconds);

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_COMMAND_OUTPUT_H_
