// The DNS wire messages of a TXT lookup (RFC 1035): the query a stub
// resolver sends over UDP and the reading of the server's reply, plus the
// two halves a small server needs (reading a query, writing a reply).
//
// Replies are outside input: every length is checked against the message,
// compression pointers may only point backwards (so they cannot loop), and
// anything that does not add up is an error value, never a crash.
//
// Plain functions; thread-safe.
#ifndef NET_DNS_DNS_TXT_MESSAGE_H_
#define NET_DNS_DNS_TXT_MESSAGE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net::dns {

inline constexpr uint16_t kTypeTxt = 16;
inline constexpr uint16_t kClassIn = 1;
// The largest message read or written (what fits a UDP reply with EDNS
// headroom); longer replies are refused.
inline constexpr size_t kMaxMessageSize = 4096;

// A query for the TXT records of `name` ("_dnslink.example.com", a final
// dot allowed) with the recursion-desired flag. None when a label is empty
// or longer than 63 bytes, or the name is longer than 253.
[[nodiscard]] std::optional<std::vector<uint8_t>> BuildTxtQuery(uint16_t id,
                                                                std::string_view name);

// What the server answered for one name.
struct TxtAnswer {
  // net::OK, net::ERR_NAME_NOT_RESOLVED (the name does not exist, or has
  // no TXT record), net::ERR_DNS_SERVER_FAILED (any other reply code) or
  // net::ERR_DNS_MALFORMED_RESPONSE (the message does not read, or is not
  // the answer to this query).
  int net_error = 0;
  // One text per TXT record, its character strings joined, in the order of
  // the answer section.
  std::vector<std::string> records;
};

// Reads `message` as the reply to the TXT query `id` for `name` (names
// compare without case).
[[nodiscard]] TxtAnswer ParseTxtResponse(std::span<const uint8_t> message, uint16_t id,
                                         std::string_view name);

// The one question of a query, as a server reads it.
struct DnsQuestion {
  uint16_t id = 0;
  // Lower-case, without the final dot.
  std::string name;
  uint16_t type = 0;
  uint16_t qclass = 0;
};
// None when `message` is not a query with exactly one question.
[[nodiscard]] std::optional<DnsQuestion> ParseQuery(std::span<const uint8_t> message);

// A reply to `question`: each of `records` one TXT record (texts longer
// than 255 bytes are split into several character strings); an empty list
// with `name_exists` false answers "no such name" (NXDOMAIN).
[[nodiscard]] std::vector<uint8_t> BuildTxtResponse(const DnsQuestion& question,
                                                    const std::vector<std::string>& records,
                                                    bool name_exists);

}  // namespace net::dns

#endif  // NET_DNS_DNS_TXT_MESSAGE_H_
