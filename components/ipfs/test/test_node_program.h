// The test IPFS node program (ipfs_test_node.py) installed under a node
// program's file name, with free loopback ports for it, for tests that run
// the node as a real child process.
#ifndef COMPONENTS_IPFS_TEST_TEST_NODE_PROGRAM_H_
#define COMPONENTS_IPFS_TEST_TEST_NODE_PROGRAM_H_

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/time/time.h"

namespace ipfs::test {

// A loopback TCP port nothing listens on at the moment of the call.
int PickFreeLoopbackPort();

// Whether something accepts TCP connections on 127.0.0.1:`port`.
bool IsLoopbackPortOpen(int port);

// Holds, for its life, the machine-wide turn on the stable channel's node
// ports (45005 API, 48084 gateway): tests in any checkout that use those
// fixed ports take turns through one lock file.
class ScopedStablePortTurn {
 public:
  ScopedStablePortTurn();
  ScopedStablePortTurn(const ScopedStablePortTurn&) = delete;
  ScopedStablePortTurn& operator=(const ScopedStablePortTurn&) = delete;
  ~ScopedStablePortTurn();

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Waits (polling, at most `timeout`) until the port accepts connections.
bool WaitForLoopbackPort(int port, base::TimeDelta timeout);

// Waits (polling, at most `timeout`) until a server could listen on
// 127.0.0.1:`port`. The stable ports lie in the kernel's range for outgoing
// connections, so any program's connection on the machine can hold one for
// a while; false when one still does.
bool WaitUntilLoopbackPortIsFree(int port, base::TimeDelta timeout);

// The outside JavaScript node (npm "ipfs" in test/js, after `npm ci` there):
// where it is installed, and the name its program goes under (no version the
// launcher reads, so no agent-suffix switch).
inline constexpr char kJavaScriptNodeFileName[] = "js-ipfs-node";
base::FilePath JavaScriptNodeModules();

class TestNodeProgram {
 public:
  enum class Kind {
    // ipfs_test_node.py: the commands and replies the browser uses.
    kTestNode,
    // The outside JavaScript node, through test/js/js_ipfs_node.mjs.
    kJavaScriptNode,
  };

  // `file_name` is the name the program is installed under; the version in
  // it decides the daemon's flags.
  explicit TestNodeProgram(const std::string& file_name = "go-ipfs_v0.20.0_linux-amd64",
                           Kind kind = Kind::kTestNode);
  ~TestNodeProgram();

  bool IsValid() const { return !path_.empty(); }
  const base::FilePath& path() const { return path_; }
  // A directory to hold repositories (removed with this object).
  const base::FilePath& root() const { return dir_.GetPath(); }

 private:
  base::ScopedTempDir dir_;
  base::FilePath path_;
};

// The text of a file (empty when it cannot be read).
std::string ReadTextFile(const base::FilePath& path);

// How many API calls whose path starts with `path` the node of `data_root`
// served (the node keeps a log of them in its repository).
size_t CountNodeRequests(const base::FilePath& data_root, const std::string& path);

// Runs the current sequence's loop for `delay`.
void RunLoopFor(base::TimeDelta delay);

}  // namespace ipfs::test

#endif  // COMPONENTS_IPFS_TEST_TEST_NODE_PROGRAM_H_
