// The reference DOM the renderer's page tests are checked against: jsdom,
// run by Node from platform/renderer/test/js (jsdom_reference.mjs), over
// the npm packages its lock file pins (installed by the test command).
// Test-only; needs base alone, so that tests of any layer can use it.
#ifndef RENDERER_TEST_JSDOM_REFERENCE_H_
#define RENDERER_TEST_JSDOM_REFERENCE_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/process/process.h"
#include "base/test/test_data_util.h"
#include "base/values.h"

namespace content {

inline base::FilePath ReferencePackages() {
  return base::FilePath(base::test::SourceRoot()).Append("platform/renderer/test/js/node_modules");
}

// The Node program, or "" where there is none.
inline std::string NodeProgram() {
  for (const char* path : {"/usr/bin/node", "/usr/local/bin/node"}) {
    if (base::PathExists(base::FilePath(path))) {
      return path;
    }
  }
  return std::string();
}

// Loads each page in jsdom at https://site.test/page (its /lib/<path>
// from the reference packages) and gives, keyed by file name, what it
// left: {"dom": outerHTML, "results": [window.__results as strings],
// "errors": [jsdom's script errors]}. Absent when Node or jsdom is
// missing or the run failed or took longer than four minutes.
inline std::optional<base::Value::Dict> RunJsdomReference(
    const std::vector<base::FilePath>& pages) {
  const std::string node = NodeProgram();
  if (node.empty() || !base::PathExists(ReferencePackages().Append("jsdom"))) {
    return std::nullopt;
  }
  std::vector<std::string> argv = {
      node, base::FilePath(base::test::SourceRoot())
                .Append("platform/renderer/test/js/jsdom_reference.mjs")
                .value()};
  for (const base::FilePath& page : pages) {
    argv.push_back(page.value());
  }
  std::optional<base::AppOutput> reference =
      base::GetAppOutputWithTimeout(argv, base::LaunchOptions(), base::Seconds(240), 64u << 20);
  if (!reference || reference->exit_code != 0) {
    return std::nullopt;
  }
  return base::JSONReader::ReadDict(reference->output);
}

}  // namespace content

#endif  // RENDERER_TEST_JSDOM_REFERENCE_H_
