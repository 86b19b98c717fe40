// Binding a renderer's safe-browsing interface by its pipe, for callers
// that keep the interface's generated code out of their sources.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_RENDERER_SAFE_BROWSING_BINDER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_RENDERER_SAFE_BROWSING_BINDER_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "components/talvex_safe_browsing/core/browser/url_checker_delegate.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace content {
class BrowserContext;
}

namespace talvex_safe_browsing {

inline constexpr char kSafeBrowsingInterfaceName[] = "talvex_safe_browsing.mojom.SafeBrowsing";
inline constexpr char kExtensionWebRequestReporterInterfaceName[] =
    "talvex_safe_browsing.mojom.ExtensionWebRequestReporter";

// RendererSafeBrowsingHost::BindForRenderer over the raw pipe.
void BindRendererSafeBrowsingHost(
    int render_process_id, base::OnceCallback<scoped_refptr<UrlCheckerDelegate>()> delegate_getter,
    mojo::ScopedMessagePipeHandle pipe);

// ExtensionWebRequestReporterImpl::Bind over the raw pipe; `is_enabled_extension`
// says whether an identifier names an extension enabled in a profile.
void BindExtensionWebRequestReporter(
    int render_process_id,
    base::RepeatingCallback<bool(content::BrowserContext*, const std::string&)>
        is_enabled_extension,
    mojo::ScopedMessagePipeHandle pipe);

// RendererSafeBrowsingHost::CloseAllForShutdown and
// RendererSafeBrowsingHost::LiveCountForTesting.
void CloseRendererSafeBrowsingHostsForShutdown();
int LiveRendererSafeBrowsingHostCountForTesting();

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_RENDERER_SAFE_BROWSING_BINDER_H_
