/*
 * Serves script's cookie reads and writes for one frame. Both start at AccessForDocument, which
 * works out the document's jar, options and partition key anew on each call, so the answer follows
 * the document now committed and the embedder's current rule. A refusal still runs the callback,
 * with an empty string for a read and false for a write.
 */
#include "content/browser/renderer_host/frame_cookie_host.h"

#include <utility>
#include <vector>

#include "content/browser/renderer_host/frame_loader.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/common/resource_type.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_store.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/gurl.h"

namespace content {

FrameCookieHost::FrameCookieHost(RenderFrameHost* frame) : frame_(frame) {}

FrameCookieHost::~FrameCookieHost() = default;

void FrameCookieHost::Bind(mojo::PendingReceiver<mojom::FrameCookies> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The set keeps a bare pointer to this host; as a member it goes with the host, so no call
  // arrives after that.
  receivers_.Add(this, std::move(receiver));
}

std::optional<FrameCookieHost::Access> FrameCookieHost::AccessForDocument() {
  const GURL& url = frame_->GetLastCommittedURL();
  // The URL alone is not enough: a sandboxed frame can show an https page and still have an opaque
  // origin.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() ||
      frame_->GetLastCommittedOrigin().opaque()) {
    return std::nullopt;
  }
  // The document's cookies are those its own load carried, under the same
  // rule of the embedder (none when its load could carry none).
  network::ResourceRequest request;
  request.url = url;
  request.method = "GET";
  // The type decides which site the request is judged against: a main frame counts as its own
  // top-level site, while a b.example sub-frame in a tab showing a.example is cross-site.
  request.resource_type = static_cast<int>(frame_->GetParent() ? ResourceType::kSubFrame
                                                                : ResourceType::kMainFrame);
  std::optional<CookieAccess> access =
      CookieAccessForFrameRequest(frame_->GetFrameTreeNodeId(), request);
  if (!access) {
    return std::nullopt;
  }
  // Script never touches HttpOnly cookies.
  access->options.include_http_only = false;
  StoragePartition* partition = frame_->GetBrowserContext()->GetDefaultStoragePartition();
  CookieManager* cookies = partition ? partition->GetCookieManager() : nullptr;
  if (!cookies) {
    return std::nullopt;
  }
  // Braced initializers run left to right, so access->jar is read before access is moved from.
  return Access{cookies->GetJar(access->jar), std::move(*access), url};
}

void FrameCookieHost::GetCookies(GetCookiesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<Access> access = AccessForDocument();
  if (!access) {
    std::move(callback).Run(std::string());
    return;
  }
  std::string line;
  for (const net::CanonicalCookie& cookie : access->jar->GetCookiesForURL(
           access->url, access->access.options, access->access.partition_key)) {
    if (cookie.IsHttpOnly()) {
      continue;
    }
    if (!line.empty()) {
      line += "; ";
    }
    // A cookie without a name is shown by its value alone.
    line += cookie.Name().empty() ? cookie.Value() : cookie.Name() + "=" + cookie.Value();
  }
  std::move(callback).Run(line);
}

void FrameCookieHost::SetCookie(const std::string& line, SetCookieCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<Access> access = line.size() <= kMaxCookieLineBytes
                                     ? AccessForDocument()
                                     : std::nullopt;
  if (!access) {
    std::move(callback).Run(false);
    return;
  }
  // Parsed here to refuse a malformed line and to have a cookie to compare below; the jar is given
  // the line itself.
  std::optional<net::CanonicalCookie> cookie = net::CanonicalCookie::Create(
      access->url, line, base::Time::Now(), access->access.partition_key);
  if (!cookie) {
    std::move(callback).Run(false);
    return;
  }
  // Script cannot replace (or delete) a cookie the server made HttpOnly.
  for (const net::CanonicalCookie& existing : access->jar->GetAllCookies()) {
    // The whole jar is searched because a line may name a path the document is not under: a page
    // at /a can set Path=/b, where an HttpOnly cookie may lie.
    if (existing.IsHttpOnly() && existing.IsEquivalent(*cookie)) {
      std::move(callback).Run(false);
      return;
    }
  }
  std::move(callback).Run(access->jar->SetCookieFromLine(
      access->url, line, access->access.options, access->access.partition_key));
}

}  // namespace content
