/*
 * Parses a node's JSON configuration, overwrites, adds or removes a fixed set of keys and writes
 * it back as text; separately, it reads a version out of a program file name. PatchNodeConfig
 * makes its additions through SetPath, so keys beside the patched ones survive, while the text's
 * layout does not. NodeVersionTakesAgentSuffix decides from what ExtractNodeVersionFromFileName
 * returns. The functions can be called in any order.
 */
#include "components/services/ipfs/ipfs_service_utils.h"

#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "base/version.h"
#include "re2/re2.h"

namespace ipfs {
namespace {

// Bounds the nesting for both the parse and the write.
constexpr size_t kJsonDepthLimit = 200;

// Sets a dotted path; unlike Dict::SetByDottedPath, a value on the way that
// is no dictionary is replaced by one.
void SetPath(base::Value::Dict& root, std::string_view path, base::Value value) {
  // `path` must not be empty: an empty string splits into no keys, and keys.back() below needs
  // one.
  std::vector<std::string_view> keys =
      base::SplitStringPiece(path, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  base::Value::Dict* dict = &root;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    base::Value* next = dict->Find(keys[i]);
    if (!next || !next->is_dict()) {
      // Set returns the stored value, so the walk goes on inside `root` and not in a copy.
      next = dict->Set(keys[i], base::Value::Dict());
    }
    dict = &next->GetDict();
  }
  dict->Set(keys.back(), std::move(value));
}

base::Value::List SwarmAddresses(const std::string& port) {
  base::Value::List list;
  for (const char* pattern :
       {"/ip4/0.0.0.0/tcp/$1", "/ip4/0.0.0.0/udp/$1/quic-v1/webtransport",
        "/ip4/0.0.0.0/udp/$1/quic-v1", "/ip6/::/udp/$1/quic-v1",
        "/ip6/::/udp/$1/quic-v1/webtransport", "/ip6/::/tcp/$1"}) {
    std::string address(pattern);
    base::ReplaceSubstringsAfterOffset(&address, 0, "$1", port);
    list.Append(std::move(address));
  }
  return list;
}

}  // namespace

std::optional<std::string> PatchNodeConfig(std::string_view config_text,
                                           const mojom::IpfsNodeConfig& config) {
  std::optional<base::Value::Dict> dict =
      base::JSONReader::ReadDict(config_text, base::JSON_PARSE_RFC, kJsonDepthLimit);
  if (!dict) {
    VLOG(1) << "Could not parse JSON, the node configuration (" << config_text.size()
            << " bytes) is not a JSON dictionary";
    return std::nullopt;
  }
  // Null and empty both keep the node's list; a non-empty one replaces it without merging.
  if (config.allowed_api_origins && !config.allowed_api_origins->empty()) {
    base::Value::List origins;
    for (const std::string& origin : *config.allowed_api_origins) {
      origins.Append(origin);
    }
    SetPath(*dict, "API.HTTPHeaders.Access-Control-Allow-Origin", base::Value(std::move(origins)));
  }
  SetPath(*dict, "Addresses.API", base::Value("/ip4/127.0.0.1/tcp/" + config.api_port));
  SetPath(*dict, "Addresses.Gateway", base::Value("/ip4/127.0.0.1/tcp/" + config.gateway_port));
  SetPath(*dict, "Datastore.GCPeriod", base::Value("1h"));
  SetPath(*dict, "Datastore.StorageMax", base::Value(config.storage_max));

  base::Value::Dict localhost;
  localhost.Set("UseSubdomains", true);
  localhost.Set("InlineDNSLink", true);
  base::Value::List paths;
  for (const char* path : {"/ipfs", "/ipns", "/api"}) {
    paths.Append(path);
  }
  localhost.Set("Paths", std::move(paths));
  base::Value::Dict gateways;
  gateways.Set("localhost", std::move(localhost));
  // PublicGateways is replaced as a whole, so gateways already listed there are dropped.
  SetPath(*dict, "Gateway.PublicGateways", base::Value(std::move(gateways)));

  if (config.dns_over_https_server) {
    std::string resolver = *config.dns_over_https_server;
    base::ReplaceSubstringsAfterOffset(&resolver, 0, "{?dns}", "");
    base::Value::Dict resolvers;
    // "." is one key here, not a path: the resolver of every domain.
    resolvers.Set(".", std::move(resolver));
    SetPath(*dict, "DNS.Resolvers", base::Value(std::move(resolvers)));
  } else {
    // Also clears a resolver that an earlier patch wrote.
    dict->RemoveByDottedPath("DNS.Resolvers");
  }
  SetPath(*dict, "Addresses.Swarm", base::Value(SwarmAddresses(config.swarm_port)));
  dict->RemoveByDottedPath("Swarm.ConnMgr");

  std::string out;
  if (!base::JSONWriter::Write(*dict, &out, kJsonDepthLimit) || out.empty()) {
    return std::nullopt;
  }
  return out;
}

std::string ExtractNodeVersionFromFileName(std::string_view file_name) {
  static const re2::RE2 kPattern(R"(go-ipfs_v(\d+\.\d+\.\d+)(-rc\d+)?\_\w+-\w+)");
  std::string version;
  re2::StringPiece input(file_name.data(), file_name.size());
  // Consume anchors at the start but not the end: a "my-" prefix fails, a trailing ".extra"
  // passes. The "-rc1" group is not captured, so a release candidate counts as its release.
  if (!re2::RE2::Consume(&input, kPattern, &version)) {
    return std::string();
  }
  return version;
}

bool NodeVersionTakesAgentSuffix(std::string_view file_name) {
  const std::string text = ExtractNodeVersionFromFileName(file_name);
  if (text.empty()) {
    return false;
  }
  const base::Version version(text);
  // Components compare as numbers, so 0.9.1 is below 0.10.0, which a string comparison would
  // reverse.
  return version.IsValid() && version.CompareTo(base::Version("0.10.0")) >= 0;
}

}  // namespace ipfs
