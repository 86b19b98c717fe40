/*
 * Decides, while an HTML response is still coming in, whether to leave an AMP page for its
 * canonical one. Create gates on the tab, the feature and the preference; the constructor restores
 * the list of pages already left from the request header, which OnRequest then strips.
 * ShouldProcess records the response URL, and OnBodyUpdated looks first for the marker and then
 * for the link. OpenCanonicalURL does the last loop checks and posts the new navigation, passing
 * the list on in its header.
 */
#include "components/de_amp/browser/de_amp_body_handler.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "re2/re2.h"
#include "services/network/public/cpp/url_response_head.h"

namespace de_amp {

BASE_FEATURE(kZelkoDeAMP, "ZelkoDeAMP", base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// Compiled once per process: UTF-8, case-insensitive, "." matches newlines.
const RE2& Pattern(int which) {
  static const RE2* patterns[4] = {};
  // In order: the opening html tag, the marker inside it, the canonical link tag, and the URL in
  // that tag. The first needs white space after "html", so a tag closed right after its name never
  // matches. In the third, [^>] keeps the match inside one tag, so the rel of a later tag cannot
  // be paired with an earlier link.
  static const char* kTexts[4] = {
      R"((<\s*?html\s.*?>))",
      // One pattern, split over two lines.
      ("(?:<.*?\\s.*?(amp|\xE2\x9A\xA1|\xE2\x9A\xA1=\"(?:true|\\s*)\"|\xE2\x9A\xA1='(?:true|\\s*)'|"
       "amp=\"(?:true|\\s*)\"|amp='(?:true|\\s*)')(?:\\s.*?>|>|/>))"),
      R"((<\s*?link\s[^>]*?rel=(?:"|')?canonical(?:"|')?(?:\s[^>]*?>|>|/>)))",
      R"(href=(?:"|')?(.*?)(?:"|')?(?:\s[^>]*?>|>|/>))",
  };
  if (!patterns[which]) {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingUTF8);
    options.set_case_sensitive(false);
    options.set_dot_nl(true);
    options.set_log_errors(true);
    patterns[which] = new RE2(kTexts[which], options);
  }
  return *patterns[which];
}

// The tab may close before the posted task runs; the weak pointer is then null and nothing is
// opened.
void OpenInTab(base::WeakPtr<content::WebContents> web_contents, content::OpenURLParams params) {
  if (web_contents) {
    web_contents->OpenURL(params);
  }
}

}  // namespace

bool CheckIfAmpPage(std::string_view body) {
  std::string html_tag;
  if (!RE2::PartialMatch(body, Pattern(0), &html_tag)) {
    return false;
  }
  return RE2::PartialMatch(html_tag, Pattern(1));
}

// Finding the tag first and the URL inside it second lets href stand before or after rel. The text
// comes back as written, so a link to /article yields "/article", and judging it is left to the
// caller.
base::expected<std::string, std::string> FindCanonicalAmpUrl(std::string_view body) {
  std::string link_tag;
  if (!RE2::PartialMatch(body, Pattern(2), &link_tag)) {
    return base::unexpected(std::string("Couldn't find link tag"));
  }
  std::string url;
  if (!RE2::PartialMatch(link_tag, Pattern(3), &url)) {
    return base::unexpected(std::string("Couldn't find canonical URL in link tag"));
  }
  return url;
}

// static
std::unique_ptr<DeAmpBodyHandler> DeAmpBodyHandler::Create(
    const network::ResourceRequest& request, WebContentsGetter getter, const PrefService* prefs) {
  // 1.1-1.4.
  content::WebContents* web_contents = getter.Run();
  // A null `prefs` counts as the preference being on.
  if (!web_contents || !base::FeatureList::IsEnabled(kZelkoDeAMP) ||
      (prefs && !prefs->GetBoolean(kDeAmpPrefEnabled))) {
    return nullptr;
  }
  return std::make_unique<DeAmpBodyHandler>(request, std::move(getter));
}

DeAmpBodyHandler::DeAmpBodyHandler(const network::ResourceRequest& request,
                                   WebContentsGetter getter)
    : request_(request), getter_(std::move(getter)) {
  // 1.5. The chain the header carries, or a fresh one.
  if (std::optional<std::string> header = request.headers.GetHeader(kDeAmpHeaderName)) {
    if (std::optional<base::Value> chain = base::JSONReader::Read(*header);
        chain && chain->is_list()) {
      // A chain sent by OpenCanonicalURL already ends with the page being opened, so the request's
      // URL is added only to a fresh chain.
      chain_ = std::move(chain->GetList());
      return;
    }
  }
  chain_.Append(request.url.spec());
}

DeAmpBodyHandler::~DeAmpBodyHandler() = default;

bool DeAmpBodyHandler::OnRequest(network::ResourceRequest* request) {
  // 2. The chain header never leaves the browser.
  request->headers.RemoveHeader(kDeAmpHeaderName);
  return true;
}

bool DeAmpBodyHandler::ShouldProcess(const GURL& response_url,
                                     network::mojom::URLResponseHead* head, bool* defer) {
  // 3.
  if (!head || !head->headers || head->mime_type.empty() ||
      !base::EqualsCaseInsensitiveASCII(head->mime_type, "text/html")) {
    return false;
  }
  *defer = true;
  response_url_ = response_url;
  // A chain of 6 pages is still handled, one of 7 is not.
  return chain_.size() < kMaxChainLength;
}

body_sniffer::BodyHandler::Action DeAmpBodyHandler::OnBodyUpdated(std::string_view body,
                                                                   bool is_complete) {
  // 4.1-4.2.
  if (bytes_analysed_ >= kMaxBytesToCheck) {
    return Action::kComplete;
  }
  // Assigned, not summed: each call is expected to pass the body from its start, not just the new
  // bytes.
  bytes_analysed_ = body.size();
  // 4.3.
  if (state_ == State::kCheckForAmp) {
    if (!CheckIfAmpPage(body)) {
      return Action::kComplete;
    }
    // Remembered, so later calls with a longer body go straight to the link search.
    state_ = State::kFindCanonicalUrl;
  }
  // 4.4.
  if (MaybeRedirectToCanonicalLink(body)) {
    return Action::kCancel;
  }
  if (is_complete) {
    return Action::kComplete;
  }
  return bytes_analysed_ < kMaxBytesToCheck ? Action::kContinue : Action::kComplete;
}

bool DeAmpBodyHandler::MaybeRedirectToCanonicalLink(std::string_view body) {
  base::expected<std::string, std::string> canonical = FindCanonicalAmpUrl(body);
  if (!canonical.has_value()) {
    VLOG(2) << "MaybeRedirectToCanonicalLink" << canonical.error();
    return false;
  }
  // Absolute only: a relative link fails the check.
  const GURL url(canonical.value());
  // Both sides are compared as parsed specs, so a host written in capitals still counts as the
  // same page. A page naming itself as canonical would otherwise be opened again.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || url.spec() == response_url_.spec()) {
    VLOG(2) << "MaybeRedirectToCanonicalLink canonical link verification failed "
            << canonical.value();
    return false;
  }
  if (!OpenCanonicalURL(url)) {
    VLOG(2) << "MaybeRedirectToCanonicalLink failed to open canonical url: " << url.spec();
    return false;
  }
  VLOG(2) << "MaybeRedirectToCanonicalLink de-amping and loading " << url.spec();
  return true;
}

bool DeAmpBodyHandler::OpenCanonicalURL(const GURL& canonical) {
  content::WebContents* web_contents = getter_.Run();
  if (!web_contents) {
    return false;
  }
  content::NavigationController& controller = web_contents->GetController();
  content::NavigationEntry* entry = controller.GetPendingEntry();
  if (!entry) {
    entry = controller.GetVisibleEntry();
  }
  if (!entry) {
    return false;
  }
  // The page the user came from, or a page already left: a loop.
  const std::string referrer = request_.referrer.spec();
  if (canonical.spec() == referrer) {
    return false;
  }
  // If page A led to B, the chain that came with B is [A, B]; should B name A as canonical, A is
  // found here and B loads as it is.
  for (const base::Value& left : chain_) {
    if (left.is_string() && (left.GetString() == canonical.spec() || left.GetString() == referrer)) {
      return false;
    }
  }
  content::OpenURLParams params(
      canonical, content::Referrer::SanitizeForRequest(canonical, entry->GetReferrer()),
      content::WindowOpenDisposition::CURRENT_TAB,
      ui::PageTransitionFromInt(ui::PAGE_TRANSITION_LINK | ui::PAGE_TRANSITION_CLIENT_REDIRECT),
      /*is_renderer_initiated=*/false);
  params.frame_tree_node_id = web_contents->GetPrimaryMainFrame()->GetFrameTreeNodeId();
  params.initiator_origin = request_.request_initiator;
  // The canonical page continues the navigation the user started.
  params.user_gesture = request_.has_user_gesture;
  params.redirect_chain = request_.navigation_redirect_chain;
  // A copy, so chain_ stays as received; the appended URL lets the next handler find its own page
  // in the list.
  base::Value::List chain = chain_.Clone();
  chain.Append(canonical.spec());
  std::string json;
  if (!base::JSONWriter::Write(chain, &json)) {
    json.clear();
  }
  params.extra_headers = std::string(kDeAmpHeaderName) + ":" + json + "\r\n";
  // Posted so that the navigation starts only after OnBodyUpdated has returned kCancel for the
  // current load.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&OpenInTab, web_contents->GetWeakPtr(), std::move(params)));
  return true;
}

}  // namespace de_amp
