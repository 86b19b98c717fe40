// What the product's content browser client hands to safe browsing: a
// URL-loader throttle for every load of a profile whose safe-browsing
// preference is readable (it checks only while safe browsing is on), and
// the navigation throttle that turns a stopped main-frame navigation into
// its warning page.
#ifndef BROWSER_SAFE_BROWSING_SAFE_BROWSING_CONTENT_CLIENT_PARTS_H_
#define BROWSER_SAFE_BROWSING_SAFE_BROWSING_CONTENT_CLIENT_PARTS_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

namespace content {
class BrowserContext;
class InterfaceRegistry;
class RenderFrameHost;
class NavigationHandle;
class NavigationThrottle;
class URLLoaderThrottle;
class WebContents;
}  // namespace content

namespace safe_browsing {

class TalvexSafeBrowsingService;
class UrlCheckerDelegateImpl;

// The browser's service; null when none is made (or another kind is).
TalvexSafeBrowsingService* GetTalvexSafeBrowsingService();

// The content browser client's URL-checker delegate for (safe browsing on,
// check even while it is off, the allow-listed hosts); null when no check
// is wanted or there is no service. Asked on the UI thread.
using UrlCheckerDelegateGetter = base::RepeatingCallback<scoped_refptr<UrlCheckerDelegateImpl>(
    bool safe_browsing_enabled, bool should_check_on_sb_disabled,
    const std::vector<std::string>& allowlist_domains)>;

std::vector<std::unique_ptr<content::URLLoaderThrottle>> CreateSafeBrowsingURLLoaderThrottles(
    content::BrowserContext* browser_context,
    const base::RepeatingCallback<content::WebContents*()>& wc_getter, int frame_tree_node_id,
    const UrlCheckerDelegateGetter& delegate_getter);

std::unique_ptr<content::NavigationThrottle> MaybeCreateSafeBrowsingNavigationThrottle(
    content::NavigationHandle* handle);

// The safe-browsing interfaces a frame's renderer may ask the browser for:
// the check host of its own sub-resource checks (bound on the safe-browsing
// thread while the profile has safe browsing on; otherwise the pipe is
// closed), and the extension web-request reporter, which the product does
// not serve (closed at once).
// The frame's associated interfaces of safe browsing: the warning page's
// commands.
void RegisterSafeBrowsingAssociatedInterfaceBinders(content::RenderFrameHost& frame,
                                                    content::InterfaceRegistry& registry);

// The renderer process's safe-browsing interfaces (every frame of it reaches
// them).
void RegisterSafeBrowsingInterfaceBinders(int render_process_id, content::InterfaceRegistry* map,
                                          UrlCheckerDelegateGetter delegate_getter);

// Whether `extension_id` names an extension enabled in `context`: the check
// of what renderers report of extensions' requests.
bool IsEnabledExtension(content::BrowserContext* context, const std::string& extension_id);

// The tab's recorder of navigations for referrer chains.
void AttachSafeBrowsingTabHelpers(content::WebContents* web_contents);

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_SAFE_BROWSING_CONTENT_CLIENT_PARTS_H_
