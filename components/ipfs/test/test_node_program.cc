#include "components/ipfs/test/test_node_program.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/file.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <random>
#include <string>

#include "base/files/file_util.h"
#include "base/json/json_writer.h"
#include "base/run_loop.h"
#include "base/strings/string_split.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/test_data_util.h"
#include "base/values.h"

namespace ipfs::test {
namespace {

// `reuse_address`: bind as the node's servers do, past connections that
// only linger in TIME_WAIT.
int ConnectOrBind(int port, bool bind_only, bool reuse_address = false) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return -1;
  }
  const int on = 1;
  if (reuse_address && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0) {
    close(fd);
    return -1;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int result = bind_only ? bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address))
                               : connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  if (result != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Claims `port` for this test process until it ends: other test processes
// picking at the same time skip it even before a node listens on it. The
// lock goes with the process, so nothing is left to clean up.
bool ClaimPortForThisProcess(int port) {
  const std::string path = "/tmp/talvex-test-port-" + std::to_string(port) + ".lock";
  const int fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) {
    return true;  // No lock to be had: fall back to the bind check alone.
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  return true;  // `fd` stays open (and locked) for the process's life.
}

}  // namespace

int PickFreeLoopbackPort() {
  // Below the kernel's ephemeral range: a port the kernel handed out for
  // binding port 0 is soon handed to some other program's outgoing
  // connection, and the node started a moment later cannot listen on it.
  constexpr int kFirstPort = 20000;
  constexpr int kPortCount = 12000;
  static std::minstd_rand random(static_cast<unsigned>(getpid()) ^
                                 static_cast<unsigned>(time(nullptr)));
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int port = kFirstPort + static_cast<int>(random() % kPortCount);
    const int fd = ConnectOrBind(port, /*bind_only=*/true);
    if (fd >= 0) {
      close(fd);
      if (ClaimPortForThisProcess(port)) {
        return port;
      }
    }
  }
  return 0;
}

ScopedStablePortTurn::ScopedStablePortTurn() {
  fd_ = open("/tmp/talvex-main-job-stable-gateway.lock", O_CREAT | O_RDWR, 0666);
  if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

ScopedStablePortTurn::~ScopedStablePortTurn() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

bool IsLoopbackPortOpen(int port) {
  const int fd = ConnectOrBind(port, /*bind_only=*/false);
  if (fd < 0) {
    return false;
  }
  close(fd);
  return true;
}

bool WaitForLoopbackPort(int port, base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (base::TimeTicks::Now() < deadline) {
    if (IsLoopbackPortOpen(port)) {
      return true;
    }
    usleep(20 * 1000);
  }
  return false;
}

bool WaitUntilLoopbackPortIsFree(int port, base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (true) {
    const int fd = ConnectOrBind(port, /*bind_only=*/true, /*reuse_address=*/true);
    if (fd >= 0) {
      close(fd);
      return true;
    }
    if (base::TimeTicks::Now() >= deadline) {
      return false;
    }
    usleep(100 * 1000);
  }
}

base::FilePath JavaScriptNodeModules() {
  return base::FilePath(base::test::SourceRoot()).Append("components/ipfs/test/js/node_modules");
}

TestNodeProgram::TestNodeProgram(const std::string& file_name, Kind kind) {
  if (!dir_.CreateUniqueTempDir()) {
    return;
  }
  const base::FilePath source_dir =
      base::FilePath(base::test::SourceRoot()).Append("components/ipfs/test");
  const base::FilePath target = dir_.GetPath().Append(file_name);
  bool installed = false;
  if (kind == Kind::kTestNode) {
    installed = base::CopyFile(source_dir.Append("ipfs_test_node.py"), target);
  } else {
    // A program of its own (so the daemon's command line names it) that
    // loads the launcher beside the installed modules.
    // The path goes in as a JSON string (valid script, whatever it holds).
    std::string launcher;
    installed = base::JSONWriter::Write(
        base::Value(source_dir.Append("js/js_ipfs_node.mjs").value()), &launcher);
    installed = installed &&
                base::WriteFile(target, "#!/usr/bin/env node\nimport(require(\"node:url\")"
                                        ".pathToFileURL(" + launcher + ").href)"
                                        ".catch((e) => { console.error(e); process.exit(1); });\n");
  }
  if (installed && base::SetPosixFilePermissions(target, 0700)) {
    path_ = target;
  }
}

TestNodeProgram::~TestNodeProgram() = default;

std::string ReadTextFile(const base::FilePath& path) {
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(path, &text, 16 * 1024 * 1024)) {
    return std::string();
  }
  return text;
}

size_t CountNodeRequests(const base::FilePath& data_root, const std::string& path) {
  size_t count = 0;
  for (const std::string& line : base::SplitString(ReadTextFile(data_root.Append("requests.log")),
                                                   "\n", base::TRIM_WHITESPACE,
                                                   base::SPLIT_WANT_NONEMPTY)) {
    count += line.rfind("POST " + path, 0) == 0;
  }
  return count;
}

void RunLoopFor(base::TimeDelta delay) {
  base::RunLoop loop;
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, loop.QuitClosure(),
                                                                 delay);
  loop.Run();
}

}  // namespace ipfs::test
