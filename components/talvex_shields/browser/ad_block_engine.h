// The browser-side owner of one filter engine. It turns browser types into
// the engine bridge's arguments, keeps what must survive a rebuild (enabled
// tags, the compiled-expression discard policy) and replaces its engine
// whole when new list text or a serialized engine arrives.
//
// Constructed anywhere; used and destroyed only on the ad-block service's
// sequence.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_ENGINE_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_ENGINE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/talvex_shields/browser/ad_block_request.h"
#include "components/talvex_shields/engine/bridge.h"

class GURL;

namespace adblock {
class FilterEngine;
}

namespace talvex_shields {

// False when `url` and an https origin of `tab_host` (up to its first NUL)
// share the registrable domain or, failing that, the host.
bool IsThirdPartyRequest(const GURL& url, std::string_view tab_host);

// The request-type word the engine knows for a platform resource type; the
// empty word (the engine's "other") for a number the platform has no name
// for.
std::string_view RequestTypeForResourceType(content::ResourceType resource_type);

// Byte offsets of the registrable domain inside `host` (private registries
// included): empty at the end for hosts without one, the whole host when the
// domain text is not found in it.
std::pair<uint32_t, uint32_t> ResolveRegistrableDomainRange(std::string_view host);

// An engine from filter-list text, as the bridge builds it; with
// `keep_filter_texts` every network filter also keeps its line, so that
// diagnostics can name the deciding filter (more memory).
adblock::EngineResult BuildEngineFromListText(std::string_view list_text,
                                              bool keep_filter_texts);

// Hands the engine module the browser's registrable domains and cosmetic
// module, once per process; later calls change nothing.
void InstallEngineModuleHooks();

class AdBlockEngine {
 public:
  explicit AdBlockEngine(EngineRole role);
  AdBlockEngine(const AdBlockEngine&) = delete;
  AdBlockEngine& operator=(const AdBlockEngine&) = delete;
  ~AdBlockEngine();

  // Any sequence: fixed at construction.
  EngineRole role() const { return role_; }

  // The request's blocking mode is the service's business, not the
  // engine's: an engine answers whatever it is asked.
  adblock::AdBlockMatchResult ShouldStartRequest(const AdBlockRequest& request);
  // As above, with the request's party already known to the caller.
  adblock::AdBlockMatchResult ShouldStartRequestForParty(const AdBlockRequest& request,
                                                         adblock::Party party);
  std::optional<std::string> GetCspDirectives(const AdBlockRequest& request);
  // The text of the filter that decides the request (the exception when one
  // applies), for diagnostics; nothing when no filter matches.
  std::optional<std::string> DecidingRuleForDebugging(const AdBlockRequest& request);
  base::Value::Dict UrlCosmeticResources(std::string_view url);
  base::Value::List HiddenClassIdSelectors(const std::vector<std::string>& classes,
                                           const std::vector<std::string>& ids,
                                           const std::vector<std::string>& exceptions);

  void EnableTag(const std::string& tag, bool enabled);
  void UseResources(std::string_view resources_json);
  void LoadFromSource(bool is_serialized, std::vector<uint8_t> bytes,
                      const std::string& resources_json);
  void OnDATLoaded(const std::vector<uint8_t>& dat_bytes, const std::string& resources_json);
  void OnListSourceLoaded(const std::vector<uint8_t>& list_bytes,
                          const std::string& resources_json);
  // Installs an engine built elsewhere from list text, with the resources
  // last used, unless one built for a later `generation` is already
  // installed. A failed build keeps the current engine.
  //
  // `keep_image`, when given, runs once with what the built engine's image
  // is made of: the image (ffi_engine_serialize's output) from KeepImage()
  // while the engine is in use, or else the engine itself once nothing uses
  // it any more (a build that came too late, an engine replaced or a wrapper
  // destroyed before KeepImage()), for the receiver to serialize on a
  // sequence of its own. It never runs for a build that failed.
  using ImageSource =
      std::variant<std::vector<uint8_t>, std::unique_ptr<adblock::FilterEngine>>;
  using ImageCallback = base::OnceCallback<void(ImageSource)>;
  void OnEngineBuilt(uint64_t generation, adblock::EngineResult result,
                     ImageCallback keep_image = ImageCallback());
  // Makes the installed engine's image for the callback given with it, if
  // that has not happened yet. Serializing takes a while on large lists:
  // post it behind the install, so that the checks already waiting go first.
  void KeepImage();
  // Builds of an earlier `generation` that end after this are dropped (an
  // engine loaded otherwise has replaced what they were built from).
  void SupersedeBuildsBefore(uint64_t generation);
  void SetupDiscardPolicy(int64_t cleanup_interval_sec, int64_t discard_unused_sec);
  void DiscardRegex(uint64_t regex_id);
  base::Value::Dict GetRegexDebugInfo();

  const std::set<std::string>& tags() const {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    return tags_;
  }

  base::WeakPtr<AdBlockEngine> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // For an engine whose sequence has stopped for good (the browser's
  // threads are gone): it is then destroyed on the calling thread, and the
  // tasks still holding its weak pointers never run.
  void DetachFromStoppedSequence();

 private:
  void InstallEngine(std::unique_ptr<adblock::FilterEngine> engine,
                     const std::string& resources_json);

  std::unique_ptr<adblock::FilterEngine> engine_;
  std::set<std::string> tags_;
  std::optional<std::pair<int64_t, int64_t>> discard_policy_;
  uint64_t installed_generation_ = 0;
  // Waits for the installed engine's image.
  ImageCallback keep_image_;
  std::string resources_json_ = "[]";
  const EngineRole role_;
  // Bound on first use: the engine may be made on another sequence.
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockEngine> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_ENGINE_H_
