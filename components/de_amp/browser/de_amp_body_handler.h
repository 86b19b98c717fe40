// AMP bypass: reads the start of an HTML page of a main-frame navigation;
// when its html tag carries the AMP marker and its canonical link passes
// the checks, cancels the AMP load and opens the canonical page in the same
// tab (from a posted task). The pages already left this way travel in the
// "X-Zelko-De-AMP" request header (removed before the request leaves), so
// that no page is bounced twice and a chain stops after 7 entries.
//
// One per main-frame request of a tab whose profile has the preference on;
// UI thread.
#ifndef COMPONENTS_DE_AMP_BROWSER_DE_AMP_BODY_HANDLER_H_
#define COMPONENTS_DE_AMP_BROWSER_DE_AMP_BODY_HANDLER_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/feature_list.h"
#include "base/functional/callback.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "components/body_sniffer/body_handler.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/gurl.h"

class PrefService;

namespace content {
class WebContents;
}

namespace de_amp {

BASE_DECLARE_FEATURE(kZelkoDeAMP);
inline constexpr char kDeAmpPrefEnabled[] = "zelko.de_amp.enabled";
inline constexpr char kDeAmpHeaderName[] = "X-Zelko-De-AMP";

using WebContentsGetter = base::RepeatingCallback<content::WebContents*()>;

// Whether the first html tag of `body` carries the AMP marker.
bool CheckIfAmpPage(std::string_view body);
// The canonical link's URL text, or the reason there is none.
base::expected<std::string, std::string> FindCanonicalAmpUrl(std::string_view body);

class DeAmpBodyHandler : public body_sniffer::BodyHandler {
 public:
  // A response is handled only while the chain is shorter than this.
  static constexpr size_t kMaxChainLength = 7;
  // The most of a body looked at.
  static constexpr size_t kMaxBytesToCheck = 196608;

  // None without a tab, with the feature off or the profile's preference
  // (in `prefs`, the tab's profile's) false.
  static std::unique_ptr<DeAmpBodyHandler> Create(const network::ResourceRequest& request,
                                                  WebContentsGetter getter,
                                                  const PrefService* prefs);

  DeAmpBodyHandler(const network::ResourceRequest& request, WebContentsGetter getter);
  ~DeAmpBodyHandler() override;

  // body_sniffer::BodyHandler:
  bool OnRequest(network::ResourceRequest* request) override;
  bool ShouldProcess(const GURL& response_url, network::mojom::URLResponseHead* head,
                     bool* defer) override;
  Action OnBodyUpdated(std::string_view body, bool is_complete) override;
  size_t MaxBytesToSniff() const override { return kMaxBytesToCheck; }

 private:
  enum class State { kCheckForAmp, kFindCanonicalUrl };

  bool MaybeRedirectToCanonicalLink(std::string_view body);
  bool OpenCanonicalURL(const GURL& canonical);

  const network::ResourceRequest request_;
  WebContentsGetter getter_;
  GURL response_url_;
  base::Value::List chain_;
  size_t bytes_analysed_ = 0;
  State state_ = State::kCheckForAmp;
};

}  // namespace de_amp

#endif  // COMPONENTS_DE_AMP_BROWSER_DE_AMP_BODY_HANDLER_H_
