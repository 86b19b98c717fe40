/*
 * Holds one partition's network set-up and storage helpers, most of them made when first asked for
 * and then owned here. Resolver rules come from the command line or the Add methods and feed the
 * URL loader factory, the WebSocket factory and ResolveHost(). The two loader factories are cached
 * with the rules and root certificates of their making, so each setter that changes those drops
 * both.
 */
#include "content/public/browser/storage_partition.h"

#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "base/strings/string_split.h"
#include "content/public/common/content_client.h"
#include "content/public/common/content_switches.h"
#include "services/network/loopback_websocket.h"
#include "services/network/network_context.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "url/gurl.h"

namespace content {

// Uses the same parser as the constructor's switch, on a throwaway rule set, and hands back just
// its address rules.
std::map<std::string, std::string> ParseHostResolverRules(std::string_view rules) {
  network::HostResolverRules parsed;
  parsed.AddFromText(rules);
  return parsed.address_rules();
}

StoragePartition::StoragePartition(StoragePartitionConfig config)
    : config_(std::move(config)) {
  // A process that never set up its command line gets a partition without rules, instead of asking
  // for a command line that is not there.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return;
  }
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  if (command_line->HasSwitch(switches::kHostResolverRules)) {
    host_resolver_rules_.AddFromText(
        command_line->GetSwitchValueASCII(switches::kHostResolverRules));
  }
}

// Defined here because the header only forward-declares some of the types its unique pointers own.
StoragePartition::~StoragePartition() = default;

// The partition keeps ownership, here and in the getters like it: the pointer is good for as long
// as the partition.
CookieManager* StoragePartition::GetCookieManager() {
  if (!cookie_manager_) {
    cookie_manager_ = std::make_unique<CookieManager>();
  }
  return cookie_manager_.get();
}

network::NetworkContext* StoragePartition::GetNetworkContext() {
  if (!network_context_) {
    network_context_ = std::make_unique<network::NetworkContext>();
  }
  return network_context_.get();
}

size_t StoragePartition::DeleteSessionStorageMatching(
    const SessionStorageNamespace::AreaPredicate& predicate) {
  size_t deleted = 0;
  // The set holds plain pointers, so a namespace has to take itself out before it is destroyed.
  for (SessionStorageNamespace* session_storage : session_storage_namespaces_) {
    deleted += session_storage->DeleteStorageMatching(predicate);
  }
  return deleted;
}

void StoragePartition::AddSessionStorageNamespace(SessionStorageNamespace* session_storage) {
  session_storage_namespaces_.insert(session_storage);
}

void StoragePartition::RemoveSessionStorageNamespace(SessionStorageNamespace* session_storage) {
  session_storage_namespaces_.erase(session_storage);
}

net::HttpAuthCache* StoragePartition::GetHttpAuthCache() {
  if (!http_auth_cache_) {
    http_auth_cache_ = std::make_unique<net::HttpAuthCache>();
  }
  return http_auth_cache_.get();
}

LocalStorageControl* StoragePartition::GetLocalStorageControl() {
  if (!local_storage_control_) {
    local_storage_control_ = std::make_unique<LocalStorageControl>();
  }
  return local_storage_control_.get();
}

scoped_refptr<network::SharedURLLoaderFactory>
StoragePartition::GetURLLoaderFactoryForBrowserProcess() {
  if (!browser_process_factory_) {
    network::URLLoaderFactoryBuilder builder;
    ContentClient* client = GetContentClient();
    // Without a browser context the factory is still made, with no embedder proxies in front.
    if (client && client->browser() && browser_context_) {
      client->browser()->WillCreateBrowserProcessURLLoaderFactory(browser_context_, builder);
    }
    browser_process_factory_ = std::move(builder).Finish(GetNetworkURLLoaderFactory());
  }
  return browser_process_factory_;
}

scoped_refptr<network::SharedURLLoaderFactory> StoragePartition::GetNetworkURLLoaderFactory() {
  if (!factory_) {
    network::NetworkURLLoaderFactory::Options options;
    // Copied into the options at creation: a later rule does not reach this factory.
    options.host_resolver_rules = host_resolver_rules_.ResolvedAddresses();
    options.root_certificates_pem = root_certificates_pem_;
    factory_ = network::NetworkURLLoaderFactory::Create(options);
  }
  return factory_;
}

network::WebSocketFactory StoragePartition::CreateWebSocketFactory() {
  // Reads the rules at each call, so there is no cached factory to drop when they change.
  return network::LoopbackWebSocketFactory(host_resolver_rules_.ResolvedAddresses());
}

void StoragePartition::AddHostResolverRule(const std::string& host,
                                           const std::string& ip_literal) {
  host_resolver_rules_.MapToAddress(host, ip_literal);
  // Both go: the browser process's factory is built over the network one and would keep the old
  // rules alive.
  factory_ = nullptr;
  browser_process_factory_ = nullptr;
}

void StoragePartition::SetRootCertificatesForTesting(std::string root_certificates_pem) {
  root_certificates_pem_ = std::move(root_certificates_pem);
  factory_ = nullptr;
  browser_process_factory_ = nullptr;
}

void StoragePartition::AddHostCanonicalNameRule(const std::string& host,
                                                const std::string& canonical_name) {
  host_resolver_rules_.MapToCanonicalName(host, canonical_name);
  factory_ = nullptr;
  browser_process_factory_ = nullptr;
}

void StoragePartition::ResolveHost(
    const std::string& host, base::OnceCallback<void(network::HostResolution)> callback) {
  // The rules are consulted now and only the answer is posted, so a rule added in between does not
  // change it. The calling sequence needs a task runner.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(callback), host_resolver_rules_.Resolve(host)));
}

void StoragePartition::ResolveHost(const std::string& host,
                                   const net::NetworkAnonymizationKey& key,
                                   const network::ResolveHostParameters& parameters,
                                   base::OnceCallback<void(network::HostResolution)> callback) {
  // Lookups made through the overload without a key are not reported.
  if (resolve_host_observer_) {
    resolve_host_observer_.Run(host, key, parameters);
  }
  ResolveHost(host, std::move(callback));
}

}  // namespace content
