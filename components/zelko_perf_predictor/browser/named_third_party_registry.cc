/*
 * Turns a JSON list of companies and their domains into two lookup maps, and uses them to tell
 * which company a URL belongs to. The text is gathered on the owner's sequence, parsed by
 * BuildEntityMappings on a pool thread, and the finished maps come back in a reply to
 * OnMappingsLoaded. The worker shares neither the text nor the maps with the registry, so no lock
 * is needed. Until that reply has run, lookups find nothing.
 */
#include "components/zelko_perf_predictor/browser/named_third_party_registry.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/zelko_perf_predictor/browser/bandwidth_linreg.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_resources.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"

namespace zelko_perf_predictor {
namespace {

using net::registry_controlled_domains::GetDomainAndRegistry;
using net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES;

// Files one entity's domains in both maps. Emplace leaves an existing key alone, so the first
// entity to list a host keeps it, but a duplicate still goes on to the root step and can contest
// the root there.
void AddEntity(const std::string& name, const base::Value::List& domains,
               EntityMappings& mappings) {
  for (const base::Value& value : domains) {
    const std::string* domain = value.GetIfString();
    if (!domain) {
      continue;
    }
    if (!mappings.by_domain.emplace(*domain, name).second) {
      VLOG(2) << "Malformed data: duplicate domain " << *domain;
    }
    // A root domain that two entities list belongs to neither. Hosts with
    // no registrable domain (IP addresses, registries themselves) have no
    // root entry: an empty key would name an entity for every such host.
    std::string root = GetDomainAndRegistry(*domain, INCLUDE_PRIVATE_REGISTRIES);
    if (root.empty()) {
      continue;
    }
    // Comparing the names lets one entity list several hosts of a root: with a.example.com and
    // b.example.com it meets its own example.com again and keeps it.
    auto [it, inserted] = mappings.by_root_domain.emplace(std::move(root), name);
    if (!inserted && it->second != name) {
      mappings.by_root_domain.erase(it);
    }
  }
}

}  // namespace

EntityMappings::EntityMappings() = default;
EntityMappings::EntityMappings(EntityMappings&&) = default;
EntityMappings& EntityMappings::operator=(EntityMappings&&) = default;
EntityMappings::~EntityMappings() = default;

EntityMappings BuildEntityMappings(std::string_view list_text) {
  // 1.
  const base::TimeTicks start = base::TimeTicks::Now();
  EntityMappings mappings;
  // 3-4.
  std::optional<base::Value> list = base::JSONReader::Read(list_text);
  // Bad text does not return early, so its load time is recorded as well.
  if (!list || !list->is_list()) {
    LOG(ERROR) << "Cannot parse the third-party entities list";
  } else {
    // 5.
    for (const base::Value& element : list->GetList()) {
      const base::Value::Dict* entity = element.GetIfDict();
      const std::string* name = entity ? entity->FindString("name") : nullptr;
      if (!name) {
        continue;
      }
      // Dropping the entity before AddEntity also keeps it from contesting the root domain of one
      // the model knows.
      if (!FindThirdPartyEntity(*name)) {
        VLOG(3) << "Irrelevant entity " << *name;
        continue;
      }
      if (const base::Value::List* domains = entity->FindList("domains")) {
        AddEntity(*name, *domains, mappings);
      }
    }
  }
  // 7. (The maps hold exactly their entries: nothing to shrink.)
  base::UmaHistogramCustomTimes("Zelko.Savings.NamedThirdPartyRegistry.LoadTimeMS",
                                base::TimeTicks::Now() - start, base::Milliseconds(1),
                                base::Seconds(10), 50);
  return mappings;
}

NamedThirdPartyRegistry::NamedThirdPartyRegistry() = default;

NamedThirdPartyRegistry::~NamedThirdPartyRegistry() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void NamedThirdPartyRegistry::InitializeDefault() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The pack is read here, where the shared bundle lives; the parsing goes
  // to the pool.
  std::string text;
  if (ui::ResourceBundle::HasSharedInstance()) {
    text = std::string(ui::ResourceBundle::GetSharedInstance().GetRawDataResource(
        IDR_THIRD_PARTY_ENTITIES_JSON));
  } else {
    // Only tests run without packs: the registry is empty and names no one.
    LOG(WARNING) << "NamedThirdPartyRegistry::InitializeDefault: no resources loaded";
  }
  // Reached without resources too, so that the registry still becomes initialized.
  InitializeWithText(std::move(text));
}

void NamedThirdPartyRegistry::InitializeWithText(std::string list_text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The worker owns the moved text and touches no member. The reply runs back on this sequence and
  // is bound to a weak pointer, so it is dropped if the registry is destroyed first.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce([](const std::string& text) { return BuildEntityMappings(text); },
                     std::move(list_text)),
      base::BindOnce(&NamedThirdPartyRegistry::OnMappingsLoaded, weak_factory_.GetWeakPtr()));
}

void NamedThirdPartyRegistry::OnMappingsLoaded(EntityMappings mappings) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mappings_ = std::move(mappings);
  VLOG(2) << "Loaded " << mappings_.by_domain.size() << " mappings by domain and "
          << mappings_.by_root_domain.size() << " by root domain";
  // Set after a failed parse as well: it tells that the reading is over, not that there are
  // entries.
  initialized_ = true;
}

std::optional<std::string> NamedThirdPartyRegistry::FindEntityForUrl(std::string_view url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_) {
    VLOG(2) << "Named Third Party Registry not initialized";
    return std::nullopt;
  }
  // GURL brings the host into canonical form, such as lower case, while the map keys stay as the
  // list spells them.
  const GURL parsed(url);
  if (!parsed.is_valid() || parsed.host_piece().empty()) {
    return std::nullopt;
  }
  if (auto it = mappings_.by_domain.find(parsed.host_piece()); it != mappings_.by_domain.end()) {
    return it->second;
  }
  // Tried second because an exact host may belong to another entity than its root does. For
  // m.news.example.co.uk the root is example.co.uk, as co.uk is itself a registry.
  const std::string root = GetDomainAndRegistry(parsed, INCLUDE_PRIVATE_REGISTRIES);
  if (root.empty()) {
    return std::nullopt;
  }
  if (auto it = mappings_.by_root_domain.find(root); it != mappings_.by_root_domain.end()) {
    return it->second;
  }
  return std::nullopt;
}

}  // namespace zelko_perf_predictor
