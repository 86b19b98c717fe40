/*
 * Decides which extensions and built-in pages may reach each product API, by adding feature rows
 * to the FeatureProvider passed in. The rows are written as Row values: AddSimple turns one into a
 * SimpleFeature through MakeRow, and AddComplex gathers several under one name in a
 * ComplexFeature, which is available when at least one of its rows is. Identifiers enter the
 * allowlists only in hashed form. The provider takes ownership of each feature, and nothing is
 * kept here between calls.
 */
#include "browser/extensions/zelko_api_features.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "browser/extensions/zelko_extension_ids.h"
#include "extensions/common/extension.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/features/feature_provider.h"

namespace zelko_extensions {
namespace {

using extensions::Channel;
using extensions::ComplexFeature;
using extensions::ContextType;
using extensions::Extension;
using extensions::FeatureProvider;
using extensions::SimpleFeature;

constexpr char kSettings[] = "redoze://settings/*";
constexpr char kWallet[] = "redoze://wallet/*";
constexpr char kNewtab[] = "redoze://newtab/*";
// Filled by a run-time initializer at start-up, so AddThemeRows must not be reached from another
// file's static initializer.
const std::vector<std::string> kThemePages = {
    "redoze://welcome/*", "redoze://settings/*", "redoze://newtab/*",
    "redoze://webcompat/*", "redoze://wallet/*", "redoze://wallet-panel.top-redoze/*",
    "redoze://zelko-shields.top-redoze/*", "redoze://playlist/*"};

// SimpleFeature compares hashed identifiers, so a raw identifier in an allowlist would match no
// extension. An identifier given twice leaves one entry.
std::set<std::string> Hashed(std::initializer_list<const char*> ids) {
  std::set<std::string> hashed;
  for (const char* id : ids) {
    hashed.insert(Extension::HashedIdInHex(id));
  }
  return hashed;
}

std::set<std::string> Companions() {
  return Hashed({kIpfsCompanionExtensionId, kIpfsCompanionBetaExtensionId});
}

std::set<std::string> CompanionsAndCore() {
  return Hashed({kIpfsCompanionExtensionId, kIpfsCompanionBetaExtensionId, kZelkoExtensionId});
}

// One row; the fields a row of these tables sets.
struct Row {
  // Hashed identifiers; left empty, the row does not restrict by identifier.
  std::set<std::string> allowlist;
  ContextType context = ContextType::kPrivilegedExtension;
  std::vector<std::string> matches;
  std::vector<std::string> dependencies;
  Channel channel = Channel::kStable;
  // When true, a component extension passes without being on the allowlist. The zelkoWallet rows
  // that carry an allowlist turn this off, so only the listed identifiers satisfy them.
  bool auto_grant = true;
};

// A row has one context, so a name open to both extensions and WebUI pages needs two rows and
// AddComplex. Fields a caller leaves out get Row's defaults: the zelkoShields row sets only an
// allowlist and so means privileged extension contexts on the stable channel with auto-grant on.
std::unique_ptr<SimpleFeature> MakeRow(const std::string& name, Row row) {
  auto feature = std::make_unique<SimpleFeature>(name);
  feature->set_allowlist(std::move(row.allowlist));
  feature->set_contexts({row.context});
  feature->set_matches(row.matches);
  feature->set_dependencies(std::move(row.dependencies));
  feature->set_channel(row.channel);
  feature->set_component_extensions_auto_granted(row.auto_grant);
  return feature;
}

void AddSimple(FeatureProvider* provider, const std::string& name, Row row) {
  provider->AddFeature(MakeRow(name, std::move(row)));
}

void AddComplex(FeatureProvider* provider, const std::string& name, std::vector<Row> rows) {
  std::vector<std::unique_ptr<SimpleFeature>> features;
  for (Row& row : rows) {
    features.push_back(MakeRow(name, std::move(row)));
  }
  provider->AddFeature(std::make_unique<ComplexFeature>(name, std::move(features)));
}

void AddThemeRows(FeatureProvider* provider, const std::string& name) {
  AddComplex(provider, name,
             {{.allowlist = Hashed({kZelkoExtensionId, kLegacyWalletExtensionId})},
              {.context = ContextType::kWebUi, .matches = kThemePages}});
}

// Compiled into both layers' tables.
void AddWalletRows(FeatureProvider* provider) {
  AddComplex(provider, "zelkoWallet",
             {{.allowlist = Hashed({kZelkoExtensionId, kLegacyWalletExtensionId}),
               .auto_grant = false},
              {.context = ContextType::kWebUi, .matches = {kSettings, kWallet}}});
  // The namespace row lists two extensions, but these four functions list only the legacy wallet:
  // kZelkoExtensionId is not on the allowlist for getWalletSeed, for example.
  for (const char* function : {"zelkoWallet.getZelkoKey", "zelkoWallet.getProjectID",
                               "zelkoWallet.getWalletSeed", "zelkoWallet.getWeb3Provider"}) {
    AddSimple(provider, function,
              {.allowlist = Hashed({kLegacyWalletExtensionId}),
               .matches = {kSettings, kWallet},
               .auto_grant = false});
  }
  for (const char* function :
       {"zelkoWallet.getWeb3ProviderList", "zelkoWallet.isNativeWalletEnabled"}) {
    AddSimple(provider, function,
              {.context = ContextType::kWebUi, .matches = {kSettings, kWallet},
               .auto_grant = false});
  }
}

}  // namespace

void AddZelkoAPIFeatures(FeatureProvider* provider) {
  AddSimple(provider, "zelkoShields", {.allowlist = Hashed({kZelkoExtensionId})});
  AddSimple(provider, "zelkoTalk", {.context = ContextType::kWebUi, .matches = {kNewtab}});
  AddThemeRows(provider, "zelkoTheme");
  AddWalletRows(provider);
  AddComplex(provider, "greaselion",
             {{.allowlist = Hashed({kZelkoExtensionId})},
              {.context = ContextType::kWebUi, .matches = {kNewtab}}});
  AddComplex(provider, "ipfs",
             {{.context = ContextType::kWebUi, .matches = {kSettings}},
              {.allowlist = CompanionsAndCore()}});
  // Three separate ways in: an extension with the ipfs permission that AddZelkoPermissionFeatures
  // declares, a listed extension that needs no such permission, or the settings page.
  AddComplex(provider, "ipfs.getIPFSEnabled",
             {{.matches = {kSettings}, .dependencies = {"permission:ipfs"}},
              {.allowlist = CompanionsAndCore(), .matches = {kSettings}},
              {.context = ContextType::kWebUi, .matches = {kSettings}}});
  for (const char* function : {"ipfs.getResolveMethodType", "ipfs.resolveIPFSURI"}) {
    AddComplex(provider, function,
               {{.matches = {kSettings}, .dependencies = {"permission:ipfs"}},
                {.allowlist = CompanionsAndCore(), .matches = {kSettings}}});
  }
  // The companions qualify from the stable channel on; the other two identifiers only where the
  // canary channel's features are available.
  AddComplex(provider, "ipfs.launch",
             {{.allowlist = Companions(), .matches = {kSettings}},
              {.allowlist = Hashed({kIpfsLaunchCanaryExtensionId1, kIpfsLaunchCanaryExtensionId2}),
               .matches = {kSettings},
               .channel = Channel::kCanary}});
  // kZelkoExtensionId is not listed for these, though it is for the ipfs namespace.
  for (const char* function :
       {"ipfs.getSettings", "ipfs.setAutoRedirectToConfiguredGatewayEnabled",
        "ipfs.setGatewayFallbackEnabled", "ipfs.setPublicGateway", "ipfs.setPublicNFTGateway",
        "ipfs.setResolveMethod"}) {
    AddSimple(provider, function, {.allowlist = Companions(), .matches = {kSettings}});
  }
}

void AddZelkoPermissionFeatures(FeatureProvider* provider) {
  // Row has no field for extension types, so the permissions are built directly and take
  // SimpleFeature's own defaults, not Row's. "ipfs" is limited by type alone; "ipfsPrivate" also
  // has an allowlist.
  auto ipfs = std::make_unique<SimpleFeature>("ipfs");
  ipfs->set_extension_types({Extension::Type::kExtension});
  provider->AddFeature(std::move(ipfs));
  auto ipfs_private = std::make_unique<SimpleFeature>("ipfsPrivate");
  ipfs_private->set_extension_types({Extension::Type::kExtension});
  ipfs_private->set_allowlist(Companions());
  provider->AddFeature(std::move(ipfs_private));
}

void AddTalvexAPIFeatures(FeatureProvider* provider) {
  // talvexShields and talvexTheme come from the layer's JSON feature file.
  AddWalletRows(provider);
}

}  // namespace zelko_extensions
