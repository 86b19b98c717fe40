/*
 * Picks a free loopback port, launches anvil on it and polls with TCP connects until one is
 * accepted; only then does the caller get an object, which owns the process and ends it on
 * destruction. The port is released before anvil binds it, so the launch is retried on a fresh
 * port when the node dies or stays silent.
 */
#include "components/talvex_wallet/test/anvil_node.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "base/time/time.h"
#include "components/talvex_wallet/test/node_reference.h"

namespace talvex_wallet::test {
namespace {

std::filesystem::path AnvilBinary() {
  return NodeReferenceDir() / "node_modules/@foundry-rs/anvil-linux-amd64/bin/anvil";
}

// A port nobody listens on right now (the kernel's choice for port 0).
std::optional<uint16_t> FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  std::optional<uint16_t> port;
  // Binding to port 0 makes the kernel choose; getsockname then reads the choice back. If either
  // call fails, port stays empty.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // Closing frees the port again, so that anvil can bind it.
  close(fd);
  return port;
}

bool Accepts(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // Only the TCP handshake is tested; no request is sent to the node.
  const bool connected =
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return connected;
}

}  // namespace

// static
std::string AnvilNode::Missing() {
  if (!std::filesystem::exists(AnvilBinary())) {
    return "anvil is missing: run `npm ci` in " + NodeReferenceDir().string() +
           " (tools/run_all_tests.sh does)";
  }
  return std::string();
}

// static
std::unique_ptr<AnvilNode> AnvilNode::Start(uint64_t chain_id) {
  // A port can be taken between the probe and anvil's bind: try a few.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::optional<uint16_t> port = FreeLoopbackPort();
    if (!port) return nullptr;
    base::LaunchOptions options;
    options.silence_stdout = true;
    base::Process process = base::LaunchProcess(
        {AnvilBinary().string(), "--host", "127.0.0.1", "--port", std::to_string(*port),
         "--chain-id", std::to_string(chain_id), "--mnemonic", kMnemonic, "--accounts", "3"},
        options);
    if (!process.IsValid()) return nullptr;
    // Up to 200 rounds of 50 ms, so about 10 seconds for each of the three attempts.
    for (int wait = 0; wait < 200; ++wait) {
      if (Accepts(*port)) {
        return std::unique_ptr<AnvilNode>(new AnvilNode(
            std::move(process), GURL("http://127.0.0.1:" + std::to_string(*port) + "/"),
            chain_id));
      }
      // This wait is also the pause between two connects, and it ends early when the process
      // exits.
      if (process.WaitForExitWithTimeout(base::Milliseconds(50))) break;  // it died
    }
    // Reached after an exit or a timeout; a node that is still running must not outlive its
    // attempt.
    process.Terminate(base::Seconds(2));
  }
  return nullptr;
}

AnvilNode::AnvilNode(base::Process process, GURL url, uint64_t chain_id)
    : process_(std::move(process)), url_(std::move(url)), chain_id_(chain_id) {}

AnvilNode::~AnvilNode() { process_.Terminate(base::Seconds(2)); }

}  // namespace talvex_wallet::test
