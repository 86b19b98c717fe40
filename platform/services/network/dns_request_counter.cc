#include "services/network/dns_request_counter.h"

namespace network {

// static
DnsRequestCounter* DnsRequestCounter::GetInstance() {
  static DnsRequestCounter* const instance = new DnsRequestCounter();
  return instance;
}

void DnsRequestCounter::RecordResolution(bool over_https) {
  total_.fetch_add(1, std::memory_order_relaxed);
  if (over_https) {
    upgraded_.fetch_add(1, std::memory_order_relaxed);
  }
}

DnsRequestCounts DnsRequestCounter::TakeCounts() {
  // Upgraded first: a resolution counted between the two exchanges then
  // lands in the next reading's total rather than making upgraded > total.
  DnsRequestCounts counts;
  counts.upgraded = upgraded_.exchange(0, std::memory_order_relaxed);
  counts.total = total_.exchange(0, std::memory_order_relaxed);
  return counts;
}

}  // namespace network
