/*
 * Runs Node scripts as child processes through the shell: the request goes into a temporary file
 * whose path is the script's one argument, and the reply is read from a pipe on its standard
 * output. The calls block until the child ends.
 */
#include "components/talvex_wallet/test/node_reference.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/test/test_data_util.h"

namespace talvex_wallet::test {

std::filesystem::path NodeReferenceDir() {
  return std::filesystem::path(base::test::SourceRoot()) /
         "components/talvex_wallet/test/js";
}

std::string NodeReferenceMissing(std::initializer_list<const char*> packages) {
  if (system("node --version >/dev/null 2>&1") != 0) {
    return "node is not installed";
  }
  // The first missing package ends the search, so the text names just one.
  for (const char* package : packages) {
    if (!std::filesystem::exists(NodeReferenceDir() / "node_modules" / package)) {
      return std::string("npm package ") + package +
             " is missing: run `npm ci` in " + NodeReferenceDir().string() +
             " (tools/run_all_tests.sh does)";
    }
  }
  return std::string();
}

nlohmann::json RunNodeReference(std::string_view script,
                                const nlohmann::json& request) {
  char path[] = "/tmp/talvex_wallet_reference_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return nlohmann::json();
  // Only the unique name is needed; the file is written through a stream below.
  close(fd);
  // The temporary stream closes at the end of this statement, so the request is on disk before
  // node starts.
  std::ofstream(path) << request.dump();
  const std::string command = "node '" +
                              (NodeReferenceDir() / script).string() + "' '" +
                              path + "'";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
      output.append(buffer.data(), n);
    }
    // A failed script's partial output is dropped, and parsing the empty text then gives a
    // discarded value.
    if (pclose(pipe) != 0) output.clear();
  }
  std::filesystem::remove(path);
  return nlohmann::json::parse(output, nullptr, /*allow_exceptions=*/false);
}

}  // namespace talvex_wallet::test
