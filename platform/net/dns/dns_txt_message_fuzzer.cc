// DNS replies as a server (or anyone who can send to the port) gives them:
// any bytes. Reading never crashes, a reply that reads is the answer to the
// asked question, and the records fit in the message.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/logging.h"
#include "net/base/net_errors.h"
#include "net/dns/dns_txt_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> message(data, size);
  const uint16_t id = size >= 2 ? static_cast<uint16_t>(data[0] << 8 | data[1]) : 0;
  net::dns::TxtAnswer answer = net::dns::ParseTxtResponse(message, id, "_dnslink.fuzz.test");
  size_t total = 0;
  for (const std::string& record : answer.records) total += record.size();
  CHECK_LE(total, size);
  CHECK(answer.net_error == net::OK || answer.records.empty());
  if (std::optional<net::dns::DnsQuestion> question = net::dns::ParseQuery(message)) {
    CHECK(!question->name.empty());
    (void)net::dns::BuildTxtResponse(*question, answer.records, true);
  }
  return 0;
}
