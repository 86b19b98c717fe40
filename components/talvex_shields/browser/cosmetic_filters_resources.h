// The browser side of the renderer's cosmetic-filter questions
// (cosmetic_filters.mojom.CosmeticFiltersResources): which selectors hide the
// elements with the page's classes and ids, and which cosmetic resources
// apply to a page. One object per binding; it keeps no state between calls.
//
// Lives on the ad-block service's sequence (AdBlockService::task_runner()),
// where the engines are used. It holds the engines weakly: a binding may
// outlive the service, and then finds nothing.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_COSMETIC_FILTERS_RESOURCES_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_COSMETIC_FILTERS_RESOURCES_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/core/common/cosmetic_filters.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace talvex_shields {

class CosmeticFiltersResourcesImpl : public cosmetic_filters::mojom::CosmeticFiltersResources {
 public:
  using ReplyCallback = base::OnceCallback<void(base::Value)>;

  // Binds a new object for `receiver` on the service's sequence; it lives
  // until the pipe closes. Any sequence, while the service lives.
  static void Bind(
      AdBlockService* ad_block_service,
      mojo::PendingReceiver<cosmetic_filters::mojom::CosmeticFiltersResources> receiver);

  // Used on the sequence of its first call.
  explicit CosmeticFiltersResourcesImpl(AdBlockService::RequestChecker engines);
  CosmeticFiltersResourcesImpl(const CosmeticFiltersResourcesImpl&) = delete;
  CosmeticFiltersResourcesImpl& operator=(const CosmeticFiltersResourcesImpl&) = delete;
  ~CosmeticFiltersResourcesImpl() override;

  // What one question may carry. The renderer's script sends a page's new
  // names in batches within these; a question past them comes from a
  // renderer that is not ours and is refused as a bad message (its pipe
  // closes), so that no page makes the engines match without bound.
  static constexpr size_t kMaxNamesPerList = cosmetic_filters::mojom::kMaxHiddenClassIdNames;
  static constexpr size_t kMaxNameLength = cosmetic_filters::mojom::kMaxHiddenClassIdNameLength;
  static constexpr size_t kMaxInputBytes = cosmetic_filters::mojom::kMaxHiddenClassIdInputBytes;
  // The exceptions are the selectors the browser's own answer for the page
  // named; a renderer hands them back.
  static constexpr size_t kMaxExceptions = cosmetic_filters::mojom::kMaxHiddenClassIdExceptions;

  // `input` is a JSON object with the arrays "classes" and "ids". Replies
  // with "hide_selectors" (default engine) and "force_hide_selectors"
  // (additional engine); an empty dictionary for input that is no object.
  // More than kMaxNamesPerList names in either array (or kMaxExceptions
  // exceptions), a name longer than kMaxNameLength or an input longer than
  // kMaxInputBytes is a bad message: no reply, the pipe closes.
  // cosmetic_filters::mojom::CosmeticFiltersResources:
  void HiddenClassIdSelectors(const std::string& input,
                              const std::vector<std::string>& exceptions,
                              ReplyCallback callback) override;
  void UrlCosmeticResources(const std::string& url, bool aggressive_blocking,
                            ReplyCallback callback) override;
  // The blocking overload is not served here: renderers block on the reply
  // of the call above.
  using cosmetic_filters::mojom::CosmeticFiltersResources::UrlCosmeticResources;

 private:
  const AdBlockService::RequestChecker engines_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_COSMETIC_FILTERS_RESOURCES_H_
