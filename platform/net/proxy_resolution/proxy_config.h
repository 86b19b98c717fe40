// How requests reach the network: directly, through fixed proxy servers
// (one list for every scheme, or one per scheme), or by auto-detection or a
// PAC script. Server texts are kept as given ("host:port", "socks5://h:p").
#ifndef NET_PROXY_RESOLUTION_PROXY_CONFIG_H_
#define NET_PROXY_RESOLUTION_PROXY_CONFIG_H_

#include <string>
#include <string_view>
#include <vector>

#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

namespace net {

// Proxy servers tried in order; empty means none applies.
class ProxyList {
 public:
  ProxyList();
  ProxyList(const ProxyList&);
  ProxyList& operator=(const ProxyList&);
  ~ProxyList();

  // Comma-separated servers; blank entries are skipped.
  void SetFromString(std::string_view servers);
  void AddProxyServer(std::string server);
  bool IsEmpty() const { return servers_.empty(); }
  const std::vector<std::string>& servers() const { return servers_; }
  // The servers joined by commas.
  std::string ToDebugString() const;

  friend bool operator==(const ProxyList&, const ProxyList&) = default;

 private:
  std::vector<std::string> servers_;
};

class ProxyConfig {
 public:
  struct ProxyRules {
    enum class Type {
      EMPTY,                  // No fixed servers.
      PROXY_LIST,             // `single_proxies` for every scheme.
      PROXY_LIST_PER_SCHEME,  // One list per scheme, then `fallback_proxies`.
    };

    ProxyRules();
    ProxyRules(const ProxyRules&);
    ProxyRules& operator=(const ProxyRules&);
    ~ProxyRules();

    // "proxy:80" or "a:1,b:2" is one list for all schemes;
    // "http=a:1;https=b:2;socks=c:3" gives lists per scheme, "socks" being
    // the fallback. Unknown schemes are ignored; an empty text clears.
    void ParseFromString(std::string_view rules);
    bool empty() const { return type == Type::EMPTY; }

    friend bool operator==(const ProxyRules&, const ProxyRules&) = default;

    Type type = Type::EMPTY;
    ProxyList single_proxies;
    ProxyList proxies_for_http;
    ProxyList proxies_for_https;
    ProxyList proxies_for_ftp;
    ProxyList fallback_proxies;
  };

  ProxyConfig();
  ProxyConfig(const ProxyConfig&);
  ProxyConfig& operator=(const ProxyConfig&);
  ~ProxyConfig();

  static ProxyConfig CreateDirect();
  static ProxyConfig CreateAutoDetect();
  static ProxyConfig CreateFromCustomPacURL(const GURL& pac_url);

  // Whether every request goes straight to its server.
  bool is_direct() const { return !auto_detect_ && !has_pac_url() && proxy_rules_.empty(); }

  bool auto_detect() const { return auto_detect_; }
  void set_auto_detect(bool auto_detect) { auto_detect_ = auto_detect; }
  bool has_pac_url() const { return pac_url_.is_valid(); }
  const GURL& pac_url() const { return pac_url_; }
  void set_pac_url(const GURL& url) { pac_url_ = url; }

  ProxyRules& proxy_rules() { return proxy_rules_; }
  const ProxyRules& proxy_rules() const { return proxy_rules_; }

  friend bool operator==(const ProxyConfig&, const ProxyConfig&) = default;

 private:
  bool auto_detect_ = false;
  GURL pac_url_;
  ProxyRules proxy_rules_;
};

// A configuration together with the annotation of the traffic it carries.
class ProxyConfigWithAnnotation {
 public:
  ProxyConfigWithAnnotation();
  ProxyConfigWithAnnotation(const ProxyConfig& config,
                            const NetworkTrafficAnnotationTag& annotation);
  ProxyConfigWithAnnotation(const ProxyConfigWithAnnotation&);
  ProxyConfigWithAnnotation& operator=(const ProxyConfigWithAnnotation&);
  ~ProxyConfigWithAnnotation();

  static ProxyConfigWithAnnotation CreateDirect();

  const ProxyConfig& value() const { return value_; }
  const NetworkTrafficAnnotationTag& traffic_annotation() const { return traffic_annotation_; }

 private:
  ProxyConfig value_;
  NetworkTrafficAnnotationTag traffic_annotation_;
};

}  // namespace net

#endif  // NET_PROXY_RESOLUTION_PROXY_CONFIG_H_
