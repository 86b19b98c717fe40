// A small DNS server for tests: answers TXT queries over UDP on
// 127.0.0.1 from a table the test fills, and "no such name" for names it
// does not hold. Only the loopback interface is ever bound.
//
// The server answers on its own thread; the table may be changed from any
// thread while it runs.
#ifndef NET_TEST_LOOPBACK_DNS_SERVER_H_
#define NET_TEST_LOOPBACK_DNS_SERVER_H_

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace net::test_server {

class LoopbackDnsServer {
 public:
  LoopbackDnsServer();
  LoopbackDnsServer(const LoopbackDnsServer&) = delete;
  LoopbackDnsServer& operator=(const LoopbackDnsServer&) = delete;
  ~LoopbackDnsServer();

  // Binds a free port on 127.0.0.1 and starts answering; false when the
  // socket cannot be made.
  [[nodiscard]] bool Start();

  // "127.0.0.1:<port>" once started.
  std::string address() const;
  int port() const { return port_; }

  // `name` (without the final dot) has these TXT records, in this order.
  void SetTxtRecords(const std::string& name, std::vector<std::string> records);
  // Queries for `name` are read and never answered.
  void SetUnanswered(const std::string& name);
  // How many queries for `name` arrived.
  int QueryCount(const std::string& name) const;

 private:
  void Serve();

  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex lock_;
  std::map<std::string, std::vector<std::string>> records_;
  std::set<std::string> unanswered_;
  std::map<std::string, int> query_counts_;
};

}  // namespace net::test_server

#endif  // NET_TEST_LOOPBACK_DNS_SERVER_H_
