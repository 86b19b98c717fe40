// Hands URLs of schemes the browser does not load to the program the
// system registers for them. There is no such program here: the handler
// keeps, per tab, what it would have launched (and what it refused), which
// is what the browser, its tests and its logs look at.
//
// Rules, in order: a scheme that can run script or reach the machine's
// files or shell is never handed on; a scheme the profile's
// "protocol_handler.excluded_schemes" preference marks true is refused;
// everything else is launched.
//
// UI thread.
#ifndef REDOZE_BROWSER_EXTERNAL_PROTOCOL_EXTERNAL_PROTOCOL_HANDLER_H_
#define REDOZE_BROWSER_EXTERNAL_PROTOCOL_EXTERNAL_PROTOCOL_HANDLER_H_

#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "content/public/browser/web_contents_user_data.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
class BrowserContext;
class WebContents;
}

class ExternalProtocolHandler {
 public:
  enum class BlockState {
    // Handed to the system's program.
    kDontBlock,
    // Never handed on.
    kBlock,
  };

  // One URL the handler was given, and what became of it.
  struct Launch {
    GURL url;
    BlockState state = BlockState::kBlock;
    std::optional<url::Origin> initiating_origin;
    bool has_user_gesture = false;
  };

  // Kept per tab.
  class TabLaunches : public content::WebContentsUserData<TabLaunches> {
   public:
    ~TabLaunches() override;
    const std::vector<Launch>& launches() const { return launches_; }

   private:
    friend class content::WebContentsUserData<TabLaunches>;
    friend class ExternalProtocolHandler;
    explicit TabLaunches(content::WebContents* web_contents);

    std::vector<Launch> launches_;
    SEQUENCE_CHECKER(sequence_checker_);

   public:
    WEB_CONTENTS_USER_DATA_KEY_DECL();
  };

  ExternalProtocolHandler() = delete;

  // What happens to `scheme` in `context` (its preferences may refuse it).
  static BlockState GetBlockState(const std::string& scheme, content::BrowserContext* context);

  // Launches `url` for the tab the getter yields (nothing once the tab is
  // gone); answers what became of it.
  static BlockState LaunchUrl(const GURL& url,
                              const base::RepeatingCallback<content::WebContents*()>& getter,
                              ui::PageTransition page_transition, bool has_user_gesture,
                              const std::optional<url::Origin>& initiating_origin);
};

#endif  // REDOZE_BROWSER_EXTERNAL_PROTOCOL_EXTERNAL_PROTOCOL_HANDLER_H_
