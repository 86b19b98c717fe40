/*
 * Answers DNS queries over UDP from an in-memory table, on one background thread that Start
 * launches and the destructor ends. Serve polls the socket, parses a query, looks up its name and
 * sends back a reply. Test threads change the tables and read the counts under the same mutex that
 * Serve takes for each lookup, so a change applies from the next lookup on.
 */
#include "net/test/loopback_dns_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "base/strings/string_util.h"
#include "net/dns/dns_txt_message.h"

namespace net::test_server {

LoopbackDnsServer::LoopbackDnsServer() = default;

LoopbackDnsServer::~LoopbackDnsServer() {
  // The flag must be set before the join, or Serve would not end. The socket is closed last, when
  // no thread uses it any more.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (socket_ >= 0) close(socket_);
}

bool LoopbackDnsServer::Start() {
  socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back below. If a step
  // fails, the destructor closes the socket.
  address.sin_port = 0;
  if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return false;
  socklen_t length = sizeof(address);
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread(&LoopbackDnsServer::Serve, this);
  return true;
}

std::string LoopbackDnsServer::address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

void LoopbackDnsServer::SetTxtRecords(const std::string& name, std::vector<std::string> records) {
  std::lock_guard<std::mutex> hold(lock_);
  // Keys are stored in lower case, as DNS names are case-insensitive. A second call for a name
  // replaces its records.
  records_[base::ToLowerASCII(name)] = std::move(records);
}

void LoopbackDnsServer::SetUnanswered(const std::string& name) {
  std::lock_guard<std::mutex> hold(lock_);
  unanswered_.insert(base::ToLowerASCII(name));
}

int LoopbackDnsServer::QueryCount(const std::string& name) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = query_counts_.find(base::ToLowerASCII(name));
  return it == query_counts_.end() ? 0 : it->second;
}

void LoopbackDnsServer::Serve() {
  std::vector<uint8_t> buffer(dns::kMaxMessageSize);
  while (!stop_) {
    pollfd waiting{socket_, POLLIN, 0};
    // The 50 ms limit brings the loop back to check stop_ even when no query arrives.
    if (poll(&waiting, 1, 50) <= 0) continue;
    sockaddr_in from{};
    socklen_t from_length = sizeof(from);
    const ssize_t received = recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                      reinterpret_cast<sockaddr*>(&from), &from_length);
    if (received <= 0) continue;
    std::optional<dns::DnsQuestion> question =
        dns::ParseQuery(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(received)));
    // A datagram that does not parse as a query is neither counted nor answered.
    if (!question) continue;
    std::vector<std::string> records;
    bool exists = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Counted before the unanswered check, so a test can see queries that were left without a
      // reply.
      ++query_counts_[question->name];
      if (unanswered_.count(question->name)) continue;
      auto it = records_.find(question->name);
      if (it != records_.end()) {
        exists = true;
        // A known name asked for another type keeps `exists` true with an empty list, which sets
        // it apart from an unknown name. The records are copied, so the reply is built and sent
        // without the lock.
        if (question->type == dns::kTypeTxt) records = it->second;
      }
    }
    const std::vector<uint8_t> reply = dns::BuildTxtResponse(*question, records, exists);
    sendto(socket_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from),
           from_length);
  }
}

}  // namespace net::test_server
