// The network service's count of host-name resolutions: every request (and
// every redirect) whose host is a name rather than an address literal,
// and how many of them were resolved over DNS-over-HTTPS. Each reading
// returns what was counted since the previous one.
//
// This network service resolves names through the host resolver rules,
// "localhost" and, where it may leave the machine, the system resolver; it
// has no DNS-over-HTTPS resolver, so the upgraded count stays 0.
//
// Thread-safe: the network worker threads count, any thread reads.
#ifndef SERVICES_NETWORK_DNS_REQUEST_COUNTER_H_
#define SERVICES_NETWORK_DNS_REQUEST_COUNTER_H_

#include <atomic>
#include <cstdint>

namespace network {

struct DnsRequestCounts {
  uint64_t total = 0;
  uint64_t upgraded = 0;
};

class DnsRequestCounter {
 public:
  static DnsRequestCounter* GetInstance();

  DnsRequestCounter(const DnsRequestCounter&) = delete;
  DnsRequestCounter& operator=(const DnsRequestCounter&) = delete;

  void RecordResolution(bool over_https);
  // The counts since the previous call; counting starts afresh.
  DnsRequestCounts TakeCounts();

 private:
  DnsRequestCounter() = default;
  ~DnsRequestCounter() = default;

  std::atomic<uint64_t> total_{0};
  std::atomic<uint64_t> upgraded_{0};
};

}  // namespace network

#endif  // SERVICES_NETWORK_DNS_REQUEST_COUNTER_H_
