// The multiformats reference library (npm, pinned in components/ipfs/test/js)
// as a peer for the IPFS tests: runs one of that folder's cross-check scripts
// under Node and hands over the JSON it printed. Test-only.
#ifndef COMPONENTS_IPFS_TEST_MULTIFORMATS_REFERENCE_H_
#define COMPONENTS_IPFS_TEST_MULTIFORMATS_REFERENCE_H_

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/process/process.h"
#include "base/test/test_data_util.h"
#include "base/values.h"

namespace ipfs::test {

// What `script` printed, or nothing when it failed; `missing` says which tool
// to install when Node or the package is not there (and nothing runs).
inline std::optional<base::Value> RunMultiformatsCrossCheck(const char* script,
                                                            std::string* missing) {
  const base::FilePath dir =
      base::FilePath(base::test::SourceRoot()).Append("components/ipfs/test/js");
  if (!base::PathExists(base::FilePath("/usr/bin/node"))) {
    *missing = "node (the multiformats reference) is missing";
    return std::nullopt;
  }
  if (!base::PathExists(dir.Append("node_modules/multiformats"))) {
    *missing = "npm package multiformats: run `npm ci` in components/ipfs/test/js";
    return std::nullopt;
  }
  std::optional<base::AppOutput> output = base::GetAppOutputWithTimeout(
      {"/usr/bin/node", dir.Append(script).value()}, base::LaunchOptions(), base::Seconds(60),
      4 * 1024 * 1024);
  if (!output || output->exit_code != 0) {
    return std::nullopt;
  }
  return base::JSONReader::Read(output->output);
}

}  // namespace ipfs::test

#endif  // COMPONENTS_IPFS_TEST_MULTIFORMATS_REFERENCE_H_
