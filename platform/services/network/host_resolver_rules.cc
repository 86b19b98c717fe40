/*
 * Answers host lookups from a table of rules, each mapping a host to an address or to another
 * name. AddFromText parses rule text and stores it through the two Map methods, which keep a host
 * in one table at a time. Resolve follows the aliases to their end and then looks for an address;
 * ResolvedAddresses runs it over the alias rules to flatten them.
 */
#include "services/network/host_resolver_rules.h"

#include <set>

#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "net/base/net_errors.h"
#include "url/gurl.h"

namespace network {

namespace {

// Lets the URL parser decide, so an IPv6 address has to be in brackets, as in "[::1]".
bool IsIpLiteral(const std::string& text) {
  return GURL("http://" + text + "/").HostIsIPAddress();
}

// A host name a rule may point at: parses as a URL host unchanged, and is
// not an address.
bool IsHostName(const std::string& text) {
  const GURL url("http://" + text + "/");
  // Comparing with the parsed host turns down text the parser would alter or split: "A.test"
  // becomes "a.test", and "a.test:80" loses its port.
  return url.is_valid() && url.host() == text && !url.HostIsIPAddress();
}

}  // namespace

// Starts out as a failure, so returning a default-made object means the name does not resolve.
HostResolution::HostResolution() : net_error(net::ERR_NAME_NOT_RESOLVED) {}
HostResolution::HostResolution(const HostResolution&) = default;
HostResolution& HostResolution::operator=(const HostResolution&) = default;
HostResolution::~HostResolution() = default;

HostResolverRules::HostResolverRules() = default;
HostResolverRules::HostResolverRules(const HostResolverRules&) = default;
HostResolverRules& HostResolverRules::operator=(const HostResolverRules&) = default;
HostResolverRules::~HostResolverRules() = default;

void HostResolverRules::MapToAddress(const std::string& host, const std::string& ip_literal) {
  // Removing the other kind of rule makes the latest one win. Resolve checks aliases first, so a
  // leftover alias would hide the new address.
  canonical_name_rules_.erase(host);
  address_rules_[host] = ip_literal;
}

void HostResolverRules::MapToCanonicalName(const std::string& host,
                                           const std::string& canonical_name) {
  address_rules_.erase(host);
  canonical_name_rules_[host] = canonical_name;
}

void HostResolverRules::AddFromText(std::string_view rules) {
  for (const std::string& rule :
       base::SplitString(rules, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::vector<std::string> words =
        base::SplitString(rule, " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    if (words.size() == 3 && words[0] == "MAP" && IsIpLiteral(words[2])) {
      MapToAddress(words[1], words[2]);
    } else if (words.size() == 4 && words[0] == "MAP" && words[2] == "CNAME" &&
               IsHostName(words[3]) && words[3] != words[1]) {
      MapToCanonicalName(words[1], words[3]);
    } else {
      LOG(WARNING) << "HostResolverRules: ignored host-resolver rule \"" << rule << "\"";
    }
  }
}

HostResolution HostResolverRules::Resolve(std::string_view host) const {
  HostResolution resolution;
  std::string name(host);
  // Address literals return before the tables are consulted, so a rule cannot redirect one.
  if (IsIpLiteral(name)) {
    resolution.net_error = net::OK;
    resolution.ip_literal = name;
    return resolution;
  }
  std::vector<std::string> chain;
  // Holds the starting name too, so a chain a -> b -> a is caught when it returns to a.
  std::set<std::string> seen = {name};
  for (auto alias = canonical_name_rules_.find(name); alias != canonical_name_rules_.end();
       alias = canonical_name_rules_.find(name)) {
    name = alias->second;
    // A loop, or a chain longer than any real one: the name does not
    // resolve.
    if (!seen.insert(name).second || static_cast<int>(chain.size()) >= kMaxAliasHops) {
      return HostResolution();
    }
    chain.push_back(name);
  }
  // `name` is now the end of the chain. Rules come before the built-in localhost answer and can
  // therefore override it. The literal check further down serves aliases that point at an address,
  // which MapToCanonicalName does not rule out.
  if (auto address = address_rules_.find(name); address != address_rules_.end()) {
    resolution.ip_literal = address->second;
  } else if (name == "localhost" || base::EndsWith(name, ".localhost")) {
    resolution.ip_literal = "127.0.0.1";
  } else if (IsIpLiteral(name)) {
    resolution.ip_literal = name;
  } else {
    return HostResolution();
  }
  resolution.net_error = net::OK;
  if (!chain.empty()) {
    // The canonical name goes first, then the names passed on the way: a -> b -> c has the chain
    // {b, c} and gives {c, b}. The name asked for is not included.
    resolution.dns_aliases.push_back(chain.back());
    resolution.dns_aliases.insert(resolution.dns_aliases.end(), chain.begin(), chain.end() - 1);
  }
  return resolution;
}

std::map<std::string, std::string> HostResolverRules::ResolvedAddresses() const {
  std::map<std::string, std::string> resolved = address_rules_;
  for (const auto& [host, canonical_name] : canonical_name_rules_) {
    HostResolution resolution = Resolve(host);
    if (resolution.net_error == net::OK) {
      resolved[host] = resolution.ip_literal;
    }
  }
  return resolved;
}

}  // namespace network
