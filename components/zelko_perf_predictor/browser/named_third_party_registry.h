// Which named third party (an analytics, advertising, tag-manager, CDN,
// video or social-media company the bandwidth model knows) a URL belongs
// to. A keyed service of each regular profile: made with the profile, it
// reads the entities list built into the resources once, on the thread
// pool, keeping only the entities the model names.
//
// Lives on the UI thread.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_NAMED_THIRD_PARTY_REGISTRY_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_NAMED_THIRD_PARTY_REGISTRY_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"

namespace zelko_perf_predictor {

// Host name -> entity, and registrable ("root") domain -> entity. A root
// domain that two entities share belongs to neither.
struct EntityMappings {
  EntityMappings();
  EntityMappings(EntityMappings&&);
  EntityMappings& operator=(EntityMappings&&);
  ~EntityMappings();

  std::map<std::string, std::string, std::less<>> by_domain;
  std::map<std::string, std::string, std::less<>> by_root_domain;
};

// Builds the mappings from the entities list text: a JSON array of objects
// with "name" (kept only when the model names it) and "domains" (host
// names; elements that are not strings are skipped). Text that does not
// parse, or is no array, gives empty mappings and an error log. Records the
// time taken. Touches no registry: runs on a worker.
[[nodiscard]] EntityMappings BuildEntityMappings(std::string_view list_text);

class NamedThirdPartyRegistry : public KeyedService {
 public:
  NamedThirdPartyRegistry();
  NamedThirdPartyRegistry(const NamedThirdPartyRegistry&) = delete;
  NamedThirdPartyRegistry& operator=(const NamedThirdPartyRegistry&) = delete;
  ~NamedThirdPartyRegistry() override;

  // Starts reading the built-in list; returns at once. Without resources
  // (a process that loaded no packs) the list is empty.
  void InitializeDefault();
  // Reads `list_text` instead (the same way, on the pool).
  void InitializeWithText(std::string list_text);

  // The entity of `url`: by its exact host first, then by its registrable
  // domain. None before the list is read, for an invalid URL or one
  // without host, and for hosts of no named entity.
  [[nodiscard]] std::optional<std::string> FindEntityForUrl(std::string_view url) const;

  bool initialized() const { return initialized_; }

 private:
  void OnMappingsLoaded(EntityMappings mappings);

  SEQUENCE_CHECKER(sequence_checker_);
  bool initialized_ = false;
  EntityMappings mappings_;
  base::WeakPtrFactory<NamedThirdPartyRegistry> weak_factory_{this};
};

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_NAMED_THIRD_PARTY_REGISTRY_H_
