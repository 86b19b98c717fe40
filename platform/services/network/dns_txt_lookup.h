// One TXT lookup over UDP against a configured DNS server. The stand-in
// network asks only servers on the loopback interface (127.0.0.0/8); any
// other server address is refused without a packet being sent.
//
// Blocking; call it on a thread-pool sequence that may block.
#ifndef SERVICES_NETWORK_DNS_TXT_LOOKUP_H_
#define SERVICES_NETWORK_DNS_TXT_LOOKUP_H_

#include <string>

#include "base/time/time.h"
#include "net/dns/dns_txt_message.h"

namespace network {

// How long a lookup waits for the server's answer.
inline constexpr base::TimeDelta kDnsLookupTimeout = base::Seconds(2);

// `server` is "<IPv4 literal>:<port>". The answer's error is
// net::ERR_ADDRESS_INVALID for a server that is not a loopback address,
// net::ERR_INVALID_ARGUMENT for a name that cannot be asked,
// net::ERR_DNS_TIMED_OUT when no answer to this query came in `timeout`,
// or what the reply said (net::dns::ParseTxtResponse).
net::dns::TxtAnswer LookUpTxtRecords(const std::string& server, const std::string& name,
                                     base::TimeDelta timeout = kDnsLookupTimeout);

}  // namespace network

#endif  // SERVICES_NETWORK_DNS_TXT_LOOKUP_H_
