// The extension system's common-side client: the API providers of every
// layer, and what is built from them once: the API and permission feature
// rows and the namespace schemas. The embedder makes one and installs it
// for the process (ExtensionsClient::Set); it must outlive every user.
//
// Filled on the main thread; read-only afterwards.
#ifndef EXTENSIONS_COMMON_EXTENSIONS_CLIENT_H_
#define EXTENSIONS_COMMON_EXTENSIONS_CLIENT_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/common/api_schema.h"
#include "extensions/common/extensions_api_provider.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/features/feature_provider.h"

namespace extensions {

class ExtensionsClient {
 public:
  ExtensionsClient();
  ExtensionsClient(const ExtensionsClient&) = delete;
  ExtensionsClient& operator=(const ExtensionsClient&) = delete;
  ~ExtensionsClient();

  // The process's client; null before one is set.
  static ExtensionsClient* Get();
  static void Set(ExtensionsClient* client);

  // Before the first use of the tables below.
  void AddAPIProvider(std::unique_ptr<ExtensionsAPIProvider> provider);

  const FeatureProvider& api_features();
  const FeatureProvider& permission_features();
  // The schema of `name`, from the first provider that has it; null when
  // none has, or its text does not parse.
  const APISchema* GetSchema(std::string_view name);

  Channel channel() const { return channel_; }
  void set_channel(Channel channel) { channel_ = channel; }

 private:
  void BuildTables();

  std::vector<std::unique_ptr<ExtensionsAPIProvider>> providers_;
  bool built_ = false;
  FeatureProvider api_features_;
  FeatureProvider permission_features_;
  std::map<std::string, std::optional<APISchema>, std::less<>> schemas_;
  Channel channel_ = Channel::kStable;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_EXTENSIONS_CLIENT_H_
