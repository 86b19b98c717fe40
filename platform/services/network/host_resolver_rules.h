// The stand-in network's name resolution. Nothing is looked up in DNS: a
// name resolves through the rules alone, to an IP literal ("MAP <host>
// <ip>") or to another name, its canonical name ("MAP <host> CNAME
// <name>"), which resolves in turn. "localhost" and its subdomains resolve
// to 127.0.0.1.
//
// A plain value; callers keep it on one sequence.
#ifndef SERVICES_NETWORK_HOST_RESOLVER_RULES_H_
#define SERVICES_NETWORK_HOST_RESOLVER_RULES_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace network {

// How a name is to be resolved: which records, whether the canonical name is
// wanted, and where answers may come from (kDns: DNS only, as secure DNS
// asks, never the system's resolver).
enum class DnsQueryType { kUnspecified, kA, kAAAA };
enum class ResolveHostSource { kAny, kDns };
struct ResolveHostParameters {
  DnsQueryType dns_query_type = DnsQueryType::kUnspecified;
  bool include_canonical_name = false;
  ResolveHostSource source = ResolveHostSource::kAny;
};

// What resolving a name gave.
struct HostResolution {
  HostResolution();
  HostResolution(const HostResolution&);
  HostResolution& operator=(const HostResolution&);
  ~HostResolution();

  // net::OK, or net::ERR_NAME_NOT_RESOLVED.
  int net_error;
  // The address the name ends at (empty on failure).
  std::string ip_literal;
  // The names passed through on the way: the canonical name first, then
  // the aliases between the asked name and it. Empty when the name maps to
  // an address directly.
  std::vector<std::string> dns_aliases;
};

class HostResolverRules {
 public:
  // Longest chain of canonical names followed before a name is given up.
  static constexpr int kMaxAliasHops = 8;

  HostResolverRules();
  HostResolverRules(const HostResolverRules&);
  HostResolverRules& operator=(const HostResolverRules&);
  ~HostResolverRules();

  // `host` resolves to `ip_literal` / through `canonical_name`. A later rule
  // for a name replaces an earlier one of either kind.
  void MapToAddress(const std::string& host, const std::string& ip_literal);
  void MapToCanonicalName(const std::string& host, const std::string& canonical_name);

  // Adds the rules of a "host-resolver-rules" value ("MAP <host> <ip>" and
  // "MAP <host> CNAME <name>", comma-separated); other entries are skipped
  // with a warning. A rule may send a name to an IP literal or to another
  // host name, never to anything else.
  void AddFromText(std::string_view rules);

  HostResolution Resolve(std::string_view host) const;

  const std::map<std::string, std::string>& address_rules() const { return address_rules_; }
  const std::map<std::string, std::string>& canonical_name_rules() const {
    return canonical_name_rules_;
  }
  // Every name that resolves to an address, with that address: what a
  // connection needs (aliases included, chains followed).
  std::map<std::string, std::string> ResolvedAddresses() const;

 private:
  std::map<std::string, std::string> address_rules_;
  std::map<std::string, std::string> canonical_name_rules_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_HOST_RESOLVER_RULES_H_
