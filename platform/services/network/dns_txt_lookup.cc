/*
 * Sends one TXT query in a UDP datagram and waits for the reply that belongs to it. The server
 * text is checked first, then the query is built, and a socket is opened after both have passed.
 * The wait loop hands each datagram to ParseTxtResponse with the query's id and name, and keeps
 * going on a malformed result until the deadline.
 */
#include "services/network/dns_txt_lookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <vector>

#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "net/base/net_errors.h"

namespace network {
namespace {

// The loopback server's socket address; none for anything else.
std::optional<sockaddr_in> LoopbackServerAddress(const std::string& server) {
  // Splits at the last colon, so "[::1]:53" yields the host "[::1]", which inet_pton then rejects
  // as not IPv4.
  const size_t colon = server.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  int port = 0;
  if (!base::StringToInt(server.substr(colon + 1), &port) || port <= 0 || port > 65535) {
    return std::nullopt;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Takes dotted IPv4 text and does no name lookup, so "localhost" is refused here.
  if (inet_pton(AF_INET, server.substr(0, colon).c_str(), &address.sin_addr) != 1) {
    return std::nullopt;
  }
  if ((ntohl(address.sin_addr.s_addr) >> 24) != 127) return std::nullopt;
  return address;
}

// Owns the descriptor and closes it on every return path of the lookup. Copying is disabled
// because a second owner would close the same number again; a negative value from a failed
// socket() is left alone.
class ScopedSocket {
 public:
  explicit ScopedSocket(int fd) : fd_(fd) {}
  ScopedSocket(const ScopedSocket&) = delete;
  ScopedSocket& operator=(const ScopedSocket&) = delete;
  ~ScopedSocket() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  const int fd_;
};

}  // namespace

net::dns::TxtAnswer LookUpTxtRecords(const std::string& server, const std::string& name,
                                     base::TimeDelta timeout) {
  std::optional<sockaddr_in> address = LoopbackServerAddress(server);
  if (!address) return {net::ERR_ADDRESS_INVALID, {}};
  // A fresh id for each query lets the parser tell this query's reply from another's.
  const uint16_t id = static_cast<uint16_t>(base::RandUint64());
  std::optional<std::vector<uint8_t>> query = net::dns::BuildTxtQuery(id, name);
  if (!query) return {net::ERR_INVALID_ARGUMENT, {}};

  ScopedSocket socket_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (socket_fd.get() < 0) return {net::ERR_INSUFFICIENT_RESOURCES, {}};
  // Connected: the kernel drops datagrams from any other address.
  if (connect(socket_fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) !=
          0 ||
      send(socket_fd.get(), query->data(), query->size(), 0) !=
          static_cast<ssize_t>(query->size())) {
    return {net::ERR_DNS_SERVER_FAILED, {}};
  }
  // The wall clock of the machine, not the sequence's (mock time in tests
  // must not stretch a socket wait).
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout.InMilliseconds());
  // recv cuts a datagram to the buffer, so the extra byte keeps an overlong message
  // distinguishable from one of exactly the maximum size.
  std::vector<uint8_t> buffer(net::dns::kMaxMessageSize + 1);
  while (true) {
    // Worked out anew each round, so stray datagrams use up the wait and do not extend it. Less
    // than a millisecond left truncates to 0 and counts as timed out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {net::ERR_DNS_TIMED_OUT, {}};
    pollfd waiting{socket_fd.get(), POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0) return {net::ERR_DNS_SERVER_FAILED, {}};
    // Back to the top, where the deadline check returns the timeout error.
    if (ready == 0) continue;
    const ssize_t received = recv(socket_fd.get(), buffer.data(), buffer.size(), 0);
    if (received < 0) {
      // A closed port answers with an ICMP error, seen here.
      return {net::ERR_DNS_SERVER_FAILED, {}};
    }
    net::dns::TxtAnswer answer = net::dns::ParseTxtResponse(
        std::span<const uint8_t>(buffer.data(), static_cast<size_t>(received)), id, name);
    // A stray or damaged datagram is not the answer: keep waiting for it.
    if (answer.net_error != net::ERR_DNS_MALFORMED_RESPONSE) return answer;
  }
}

}  // namespace network
