/*
 * Works at two moments of a page's life. When a window is made, DidClearWindowObject() reads the
 * configuration and asks IsProviderAllowed() once per provider, which checks the frame and its
 * ancestors and, for sub-frames, the iframe elements in the parent documents. When the load ends,
 * DidFinishLoad() looks at what the window's properties hold by then and reports it. The second
 * step depends on url_, set by DidStartNavigation() and filled from the origin when that URL is of
 * no use.
 */
#include "renderer/wallet_render_frame_observer.h"

#include <string>
#include <vector>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/selector.h"
#include <js/Conversions.h>

#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/js_ethereum_provider.h"
#include "renderer/js_solana_provider.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"
#include "url/gurl.h"

namespace {

GURL WithoutRef(const GURL& url) {
  GURL::Replacements replacements;
  replacements.ClearRef();
  return url.ReplaceComponents(replacements);
}

// The iframe elements of the parent's document that show `frame`'s URL.
std::vector<const dom::Element*> FrameElementsOf(content::RenderFrame* frame) {
  std::vector<const dom::Element*> found;
  content::RenderFrame* parent = frame->parent();
  dom::Document* document = parent ? parent->document() : nullptr;
  std::optional<dom::SelectorList> iframes = dom::SelectorList::Parse("iframe, frame");
  if (!document || !iframes) {
    return found;
  }
  const GURL shown = WithoutRef(frame->document_url());
  // A query over its budget finds nothing: the frame then fails closed.
  std::optional<std::vector<dom::Element*>> elements =
      document->QuerySelectorAll(*document, *iframes);
  if (!elements) {
    return found;
  }
  for (const dom::Element* element : *elements) {
    const std::string* src = element->GetAttribute("src");
    if (src && WithoutRef(parent->document_url().Resolve(*src)) == shown) {
      found.push_back(element);
    }
  }
  return found;
}

// What an iframe's "allow" attribute says of `feature`: granted to the
// frame's origin (listed alone, with '*', 'src' or that origin), or not.
bool AllowAttributeGrants(const std::string& allow, std::string_view feature,
                          const url::Origin& origin) {
  // The first directive naming the feature decides and later ones are not read: "ethereum 'none';
  // ethereum *" grants nothing.
  for (const std::string& directive :
       base::SplitString(allow, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::vector<std::string> tokens =
        base::SplitString(directive, " \t", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    if (tokens.empty() || tokens[0] != feature) {
      continue;
    }
    if (tokens.size() == 1) {
      return true;
    }
    for (size_t i = 1; i < tokens.size(); ++i) {
      // A token that is no URL, such as 'none', gives an opaque origin, which equals no other, so
      // it grants nothing.
      if (tokens[i] == "*" || tokens[i] == "'src'" ||
          url::Origin::Create(GURL(tokens[i])) == origin) {
        return true;
      }
    }
    return false;
  }
  return false;
}

// A sub-frame's permission from its element; fails closed when the element
// is not found or any element showing it is sandboxed.
bool SubFrameAllows(content::RenderFrame* frame, std::string_view feature) {
  std::vector<const dom::Element*> elements = FrameElementsOf(frame);
  if (elements.empty()) {
    return false;
  }
  // A frame without a parent has no elements and was turned away above, so parent() is not null
  // here.
  const bool same_origin = frame->security_origin() == frame->parent()->security_origin();
  // With several matching elements there is no telling which one holds this frame, so each of them
  // has to pass; one sandboxed twin denies them all.
  for (const dom::Element* element : elements) {
    if (element->HasAttribute("sandbox")) {
      return false;
    }
    const std::string* allow = element->GetAttribute("allow");
    const bool granted = allow && AllowAttributeGrants(*allow, feature, frame->security_origin());
    if (!same_origin && !granted) {
      return false;
    }
  }
  return true;
}

}  // namespace

WalletRenderFrameObserver::WalletRenderFrameObserver(content::RenderFrame* render_frame,
                                                     GetDynamicConfigCallback get_dynamic_config)
    : content::RenderFrameObserver(render_frame),
      get_dynamic_config_(std::move(get_dynamic_config)) {}

WalletRenderFrameObserver::~WalletRenderFrameObserver() = default;

void WalletRenderFrameObserver::OnDestruct() {
  delete this;
}

// static
bool WalletRenderFrameObserver::IsProviderAllowed(content::RenderFrame* frame,
                                                  std::string_view feature) {
  // The scheme is asked of the document's URL, so about:blank and data documents are refused
  // whatever origin they have.
  if (!frame || frame->IsProvisional() || !frame->document_url().SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  // A secure context: this document's origin and every ancestor's.
  for (content::RenderFrame* each = frame; each; each = each->parent()) {
    const url::Origin& origin = each->security_origin();
    if (origin.opaque() || !network::IsUrlPotentiallyTrustworthy(origin.GetURL())) {
      return false;
    }
  }
  // A feature a frame's container does not pass on is off in everything
  // that frame embeds: each sub-frame up to the main frame must allow it.
  for (content::RenderFrame* each = frame; !each->IsMainFrame(); each = each->parent()) {
    // If A embeds B and B embeds C, then B allowing C is not enough when A does not allow B. The
    // parent() check also keeps the loop from stepping onto null.
    if (!each->parent() || !SubFrameAllows(each, feature)) {
      return false;
    }
  }
  return true;
}

void WalletRenderFrameObserver::DidClearWindowObject() {
  script::ScriptContext* context = render_frame()->MainWorldContext();
  if (!context) {
    return;
  }
  // Asked for anew for each window, so a changed configuration takes effect with the next one.
  const zelko::mojom::RendererConfigurationFlags& config = get_dynamic_config_.Run();
  // The else branch returns before the Solana check, so that configuration keeps the Solana
  // provider out as well, even when its own flag is set.
  if (config.install_wallet_ethereum_provider) {
    if (IsProviderAllowed(render_frame(), "ethereum")) {
      JSEthereumProvider::Install(render_frame(), context, config.install_window_ethereum,
                                  config.allow_ethereum_overwrite);
    }
  } else if (config.install_window_ethereum) {
    // The window's ethereum without the product's own: a configuration the
    // browser never sends; this window gets nothing.
    return;
  }
  // Decided apart from Ethereum: a frame refused "ethereum" can still be given "solana".
  if (config.install_wallet_solana_provider && IsProviderAllowed(render_frame(), "solana")) {
    JSSolanaProvider::Install(render_frame(), context, config.allow_solana_overwrite);
  }
}

void WalletRenderFrameObserver::DidStartNavigation(const GURL& url) {
  url_ = url;
}

bool WalletRenderFrameObserver::IsEligiblePage() {
  if (url_.is_empty() || !url_.is_valid() || url_.spec() == "about:blank") {
    const url::Origin& origin = render_frame()->security_origin();
    url_ = origin.opaque() ? GURL() : origin.GetURL();
  }
  return url_.SchemeIsHTTPOrHTTPS();
}

void WalletRenderFrameObserver::DidFinishLoad() {
  if (!IsEligiblePage()) {
    return;
  }
  const zelko::mojom::RendererConfigurationFlags& config = get_dynamic_config_.Run();
  // Bound at the first eligible load and kept for the later ones.
  if (!p3a_.is_bound()) {
    render_frame()->GetBrowserInterface(p3a_.BindNewPipeAndPassReceiver());
  }
  script::ScriptContext* context = render_frame()->MainWorldContext();
  if (!p3a_.is_bound() || !context) {
    return;
  }
  ReportPageProvider(context, "ethereum", zelko_wallet::mojom::CoinType::kEth,
                     config.allow_ethereum_overwrite);
  ReportPageProvider(context, "solana", zelko_wallet::mojom::CoinType::kSol,
                     config.allow_solana_overwrite);
}

void WalletRenderFrameObserver::ReportPageProvider(script::ScriptContext* context,
                                                   const char* property,
                                                   zelko_wallet::mojom::CoinType coin,
                                                   bool allow_overwrite) {
  JSContext* cx = context->cx();
  // Stays kNone when the property is missing, holds null or a primitive, or has a getter that
  // throws; that is reported as well.
  auto type = zelko_wallet::mojom::JSProviderType::kNone;
  {
    // The page's getters may run here: under the page's run budget, and
    // whatever they throw is reported as theirs.
    script::EntryScope entry(context);
    JS::RootedObject global(cx, context->global());
    JS::RootedValue provider(cx);
    bool ok = JS_GetProperty(cx, global, property, &provider);
    if (ok && provider.isObject()) {
      JS::RootedObject object(cx, &provider.toObject());
      JS::RootedValue marker(cx);
      ok = JS_GetProperty(cx, object, "isTalvexWallet", &marker);
      // Any truthy marker counts, so {isTalvexWallet: 1} gives kNative. An object without the
      // marker, or whose marker getter throws, gives kThirdParty.
      type = ok && JS::ToBoolean(marker) ? zelko_wallet::mojom::JSProviderType::kNative
                                         : zelko_wallet::mojom::JSProviderType::kThirdParty;
    }
    entry.Finish(ok);
  }
  p3a_->ReportJSProvider(type, coin, allow_overwrite);
}
