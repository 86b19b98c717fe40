/*
 * Implements the value types for proxy settings and the parser that fills them from text.
 * ParseFromString cuts the text at semicolons, uses the part before an equals sign to pick a list
 * and passes the servers to ProxyList::SetFromString, which cuts at commas. The factory functions
 * start from the defaults, which together mean a direct connection, and change at most one way of
 * reaching the network.
 */
#include "net/proxy_resolution/proxy_config.h"

#include <utility>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace net {

ProxyList::ProxyList() = default;
ProxyList::ProxyList(const ProxyList&) = default;
ProxyList& ProxyList::operator=(const ProxyList&) = default;
ProxyList::~ProxyList() = default;

void ProxyList::SetFromString(std::string_view servers) {
  servers_ = base::SplitString(servers, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
}

void ProxyList::AddProxyServer(std::string server) {
  if (!server.empty()) {
    servers_.push_back(std::move(server));
  }
}

std::string ProxyList::ToDebugString() const {
  std::string joined;
  for (const std::string& server : servers_) {
    // Testing the joined text works as a first-item check because no stored server is empty:
    // SetFromString drops blank entries and AddProxyServer ignores empty strings.
    if (!joined.empty()) {
      joined += ",";
    }
    joined += server;
  }
  return joined;
}

ProxyConfig::ProxyRules::ProxyRules() = default;
ProxyConfig::ProxyRules::ProxyRules(const ProxyRules&) = default;
ProxyConfig::ProxyRules& ProxyConfig::ProxyRules::operator=(const ProxyRules&) = default;
ProxyConfig::ProxyRules::~ProxyRules() = default;

void ProxyConfig::ProxyRules::ParseFromString(std::string_view rules) {
  *this = ProxyRules();
  for (const std::string& entry :
       base::SplitString(rules, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    // The first equals sign ends the scheme; later ones stay in the server text.
    size_t equals = entry.find('=');
    if (equals == std::string::npos) {
      // A list without a scheme applies to every scheme.
      *this = ProxyRules();
      // Overrides the per-scheme entries read so far, and the return skips those after it:
      // "all:9;http=h:1" keeps just all:9.
      type = Type::PROXY_LIST;
      single_proxies.SetFromString(entry);
      return;
    }
    std::string scheme = base::ToLowerASCII(
        base::TrimWhitespaceASCII(std::string_view(entry).substr(0, equals), base::TRIM_ALL));
    ProxyList* list = nullptr;
    if (scheme == "http") {
      list = &proxies_for_http;
    } else if (scheme == "https") {
      list = &proxies_for_https;
    } else if (scheme == "ftp") {
      list = &proxies_for_ftp;
    } else if (scheme == "socks") {
      list = &fallback_proxies;
    }
    // Skipping before the type is set means that unknown schemes alone leave it EMPTY.
    if (!list) {
      continue;
    }
    type = Type::PROXY_LIST_PER_SCHEME;
    // SetFromString replaces the list, so a repeated scheme keeps its last entry:
    // "http=a:1;http=b:2" leaves b:2.
    list->SetFromString(std::string_view(entry).substr(equals + 1));
  }
}

ProxyConfig::ProxyConfig() = default;
ProxyConfig::ProxyConfig(const ProxyConfig&) = default;
ProxyConfig& ProxyConfig::operator=(const ProxyConfig&) = default;
ProxyConfig::~ProxyConfig() = default;

// static
ProxyConfig ProxyConfig::CreateDirect() {
  return ProxyConfig();
}

// static
ProxyConfig ProxyConfig::CreateAutoDetect() {
  ProxyConfig config;
  config.set_auto_detect(true);
  return config;
}

// static
ProxyConfig ProxyConfig::CreateFromCustomPacURL(const GURL& pac_url) {
  ProxyConfig config;
  // An invalid URL would leave has_pac_url() false and the configuration direct, which is why
  // ReadPrefConfig checks the URL before calling this.
  config.set_pac_url(pac_url);
  return config;
}

ProxyConfigWithAnnotation::ProxyConfigWithAnnotation() = default;
ProxyConfigWithAnnotation::ProxyConfigWithAnnotation(const ProxyConfig& config,
                                                     const NetworkTrafficAnnotationTag& annotation)
    : value_(config), traffic_annotation_(annotation) {}
ProxyConfigWithAnnotation::ProxyConfigWithAnnotation(const ProxyConfigWithAnnotation&) = default;
ProxyConfigWithAnnotation& ProxyConfigWithAnnotation::operator=(
    const ProxyConfigWithAnnotation&) = default;
ProxyConfigWithAnnotation::~ProxyConfigWithAnnotation() = default;

// static
ProxyConfigWithAnnotation ProxyConfigWithAnnotation::CreateDirect() {
  return ProxyConfigWithAnnotation();
}

}  // namespace net
