/*
 * Gathers the material for one threat report in steps and hands the result to the UI manager. The
 * constructor records the URLs known at once in resources_ and, for a loaded page, asks the frames
 * for their DOM, which MergeDomNodes folds into elements_. CompleteCollection then starts a chain
 * that runs once: history lookup, OnHistoryChainsReady, cache lookup, OnCacheDataReady. That last
 * step moves both maps into report_ and posts the done callback. The steps are bound to weak
 * pointers, so destroying the object ends the chain.
 */
#include "components/talvex_safe_browsing/content/browser/threat_details.h"

#include <algorithm>
#include <set>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "content/public/browser/render_frame_host.h"
#include "base/task/sequenced_task_runner.h"
#include "components/history/core/browser/history_service.h"
#include "components/talvex_safe_browsing/content/browser/threat_details_cache.h"
#include "components/talvex_safe_browsing/content/browser/threat_dom_details_request.h"
#include "components/talvex_safe_browsing/content/browser/threat_details_history.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"

namespace talvex_safe_browsing {

using Report = ClientSafeBrowsingReportRequest;

Report::ReportType ReportTypeForThreatType(SBThreatType threat_type) {
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING:
      return Report::URL_PHISHING;
    case SB_THREAT_TYPE_URL_MALWARE:
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return Report::URL_MALWARE;
    case SB_THREAT_TYPE_URL_UNWANTED:
      return Report::URL_UNWANTED;
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING:
      return Report::URL_CLIENT_SIDE_PHISHING;
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE:
      return Report::URL_CLIENT_SIDE_MALWARE;
    case SB_THREAT_TYPE_BILLING:
      return Report::BILLING;
    case SB_THREAT_TYPE_SUSPICIOUS_SITE:
      return Report::URL_SUSPICIOUS;
    // A threat type without a case of its own ends up here, so a newly added one is reported as
    // UNKNOWN until it is mapped above.
    default:
      return Report::UNKNOWN;
  }
}

// CompleteCollection relies on this for the fields that describe the threat, but then clears the
// resources added here in favour of its own map, and OnCacheDataReady overwrites the complete
// flag.
void FillReportFromResource(const UnsafeResource& resource, const GURL& page_url,
                            const GURL& referrer_url,
                            SafeBrowsingNavigationObserverManager* navigation_observer,
                            int32_t tab_id, Report* report) {
  report->set_type(ReportTypeForThreatType(resource.threat_type));
  report->set_url(ShortUrlForReporting(resource.url));
  // Page and referrer are picked by the same test, so both come from the resource's navigation or
  // both from the arguments. Testing them separately could pair a page with another navigation's
  // referrer.
  const GURL& page = resource.navigation_url.is_empty() ? page_url : resource.navigation_url;
  const GURL& referrer =
      resource.navigation_url.is_empty() ? referrer_url : resource.referrer_url;
  if (page.is_valid()) {
    report->set_page_url(ShortUrlForReporting(page));
  }
  if (referrer.is_valid()) {
    report->set_referrer_url(ShortUrlForReporting(referrer));
  }
  // The report's values sit one above the resource's: a destination of 0 is sent as 1. The cast
  // holds only while both enums list their values in the same order.
  report->set_url_request_destination(
      static_cast<Report::RequestDestination>(resource.request_destination + 1));
  auto* properties = report->mutable_client_properties();
  switch (resource.threat_source) {
    case ThreatSource::URL_REAL_TIME_CHECK:
      properties->set_url_api_type(Report::SafeBrowsingClientProperties::REAL_TIME);
      break;
    case ThreatSource::NATIVE_PVER5_REAL_TIME:
      properties->set_url_api_type(Report::SafeBrowsingClientProperties::PVER5_NATIVE_REAL_TIME);
      break;
    default:
      properties->set_url_api_type(Report::SafeBrowsingClientProperties::PVER4_NATIVE);
      break;
  }
  // The unsafe URL and the chain that led to it.
  int32_t id = 0;
  // Ids count up from 0 in the order of adding, so the unsafe URL gets 0. With unsafe URL C,
  // original A and redirects B, C, the result is C=0, A=1, B=2; the closing C is skipped because
  // it is already there.
  auto add_resource = [&](const GURL& url) {
    Report::Resource* added = report->add_resources();
    added->set_id(id++);
    added->set_url(ShortUrlForReporting(url));
  };
  add_resource(resource.url);
  if (resource.original_url.is_valid() && resource.original_url != resource.url) {
    add_resource(resource.original_url);
  }
  for (const GURL& redirect : resource.redirect_urls) {
    if (redirect != resource.url) {
      add_resource(redirect);
    }
  }
  if (navigation_observer) {
    // An invalid page URL cannot anchor the chain, so the unsafe URL stands in as the event to
    // trace back from.
    navigation_observer->ReferrerChainForEventUrl(page.is_valid() ? page : resource.url, tab_id,
                                                  OutermostFrameId(),
                                                  /*user_gesture_limit=*/2,
                                                  report->mutable_referrer_chain());
  }
  report->set_complete(true);
}

namespace {

// What an https resource may keep of its headers (names lower-cased).
bool IsAllowlistedHeader(const std::string& name) {
  // Entries must be written in lower case: the header's name is lower-cased before the comparison,
  // the entry is not.
  static constexpr const char* kAllowlist[] = {
      "rozido-creative-id", "rozido-lineitem-id", "referer",       "content-type", "content-length",
      "date",               "server",             "cache-control", "pragma",       "expires"};
  const std::string lower = base::ToLowerASCII(name);
  for (const char* allowed : kAllowlist) {
    if (lower == allowed) {
      return true;
    }
  }
  return false;
}

// Builds a fresh message and swaps it in, so a field not copied here is lost. Anything else that
// has to survive must be copied below or, like the remote IP, saved and restored by the caller.
template <typename Message>
void KeepAllowlistedHeaders(Message* message) {
  Message kept;
  for (const auto& header : message->headers()) {
    if (IsAllowlistedHeader(header.name())) {
      *kept.add_headers() = header;
    }
  }
  // The has_ checks keep an absent field absent; copying without them would mark it as set with a
  // default value.
  if (message->has_body_digest()) kept.set_body_digest(message->body_digest());
  if (message->has_body_length()) kept.set_body_length(message->body_length());
  *message = std::move(kept);
}

void KeepAllowlistedHeadersOnly(Report::Resource* resource) {
  if (resource->has_request()) {
    KeepAllowlistedHeaders(resource->mutable_request());
  }
  if (resource->has_response()) {
    // Taken as a copy before the response is replaced, since a reference into the old message
    // would not keep the address. It is put back only if it was set before.
    const std::string remote_ip = resource->response().remote_ip();
    const bool had_remote_ip = resource->response().has_remote_ip();
    KeepAllowlistedHeaders(resource->mutable_response());
    if (had_remote_ip) resource->mutable_response()->set_remote_ip(remote_ip);
  }
}

}  // namespace

void AddInterstitialInteractions(Report* report, const InterstitialInteractionMap* interactions) {
  if (!report || !interactions) {
    return;
  }
  for (const auto& [command, interaction] : *interactions) {
    Report::InterstitialInteraction* added = report->add_interstitial_interactions();
    // The map's key is cast straight to the report's enum, so the numeric values of the two must
    // stay in step.
    added->set_interaction_type(
        static_cast<Report::InterstitialInteraction::SecurityInterstitialInteraction>(command));
    added->set_occurrence_count(interaction.occurrence_count);
    added->set_first_timestamp_msec(interaction.first_timestamp);
    added->set_last_timestamp_msec(interaction.last_timestamp);
  }
}

// static
std::unique_ptr<ThreatDetails> ThreatDetails::Create(
    scoped_refptr<BaseUIManager> ui_manager, content::WebContents* web_contents,
    const UnsafeResource& resource, SafeBrowsingNavigationObserverManager* referrer_chain_source,
    bool trim_to_ad_tags, DoneCallback done_callback, CollectorSources sources) {
  // The constructor is protected, which std::make_unique cannot reach, hence the plain new.
  return std::unique_ptr<ThreatDetails>(new ThreatDetails(
      std::move(ui_manager), web_contents, resource, referrer_chain_source, trim_to_ad_tags,
      std::move(done_callback), std::move(sources)));
}

ThreatDomNode::ThreatDomNode() = default;
ThreatDomNode::ThreatDomNode(const ThreatDomNode&) = default;
ThreatDomNode& ThreatDomNode::operator=(const ThreatDomNode&) = default;
ThreatDomNode::~ThreatDomNode() = default;

ThreatDetails::CollectorSources::CollectorSources() = default;
ThreatDetails::CollectorSources::CollectorSources(const CollectorSources&) = default;
ThreatDetails::CollectorSources& ThreatDetails::CollectorSources::operator=(
    const CollectorSources&) = default;
ThreatDetails::CollectorSources::~CollectorSources() = default;

ThreatDetails::ThreatDetails(scoped_refptr<BaseUIManager> ui_manager,
                             content::WebContents* web_contents, const UnsafeResource& resource,
                             SafeBrowsingNavigationObserverManager* referrer_chain_source,
                             bool trim_to_ad_tags, DoneCallback done_callback,
                             CollectorSources sources)
    : ui_manager_(std::move(ui_manager)),
      web_contents_(web_contents),
      browser_context_(web_contents->GetBrowserContext()),
      resource_(resource),
      referrer_chain_source_(referrer_chain_source),
      report_(std::make_unique<Report>()),
      done_callback_(std::move(done_callback)),
      sources_(std::move(sources)),
      trim_to_ad_tags_(trim_to_ad_tags) {
  // The page as its entry says now; the referrer chain when the collection
  // completes, once the navigation observer recorded the warning's
  // navigation.
  if (const content::NavigationEntry* entry = NavigationEntryForResource(resource_)) {
    // Without an entry both URLs stay empty, and RecordUrl and FillReportFromResource pass over
    // them.
    page_url_ = entry->GetURL();
    referrer_url_ = entry->GetReferrer().url;
  }
  tab_id_ = SafeBrowsingNavigationObserver::TabIdOf(web_contents);
  // What the browser knows at once: the page, the unsafe URL and the chain
  // that led to it, the referrer.
  const GURL& page = resource_.navigation_url.is_empty() ? page_url_ : resource_.navigation_url;
  // Same choice as in FillReportFromResource; the two must agree, or the recorded resources would
  // not match the page and referrer named in the report.
  const GURL& referrer =
      resource_.navigation_url.is_empty() ? referrer_url_ : resource_.referrer_url;
  // The order of these calls sets the resource ids. With page P, original A, unsafe URL C and
  // redirects B, C (all http or https), P=0, A=1, C=2 and B=3.
  RecordUrl(page, GURL());
  const bool has_original =
      !resource_.original_url.is_empty() && resource_.original_url != resource_.url;
  if (has_original) {
    RecordUrl(resource_.original_url, GURL());
    RecordUrl(resource_.url, resource_.original_url);
  } else {
    RecordUrl(resource_.url, GURL());
  }
  // Each redirect is placed under the one before it, starting from the original URL. For A, then
  // redirects B, C, the unsafe URL C was first put under A; the loop records it again and moves it
  // under B. If there is no original URL, the first redirect gets no parent here.
  GURL previous = resource_.original_url;
  for (const GURL& redirect : resource_.redirect_urls) {
    RecordUrl(redirect, previous);
    previous = redirect;
  }
  RecordUrl(referrer, GURL());
  // A page that has loaded (the threat came after it) reports its DOM.
  if (resource_.is_subresource || !IsMainPageLoadPending(resource_)) {
    RequestThreatDOMDetails();
  }
}

// Each frame answers on its own and possibly after this object is gone; the weak pointer then
// drops the answer.
void ThreatDetails::RequestThreatDOMDetails() {
  dom_requests_ = std::make_unique<ThreatDomDetailsRequests>();
  web_contents_->ForEachRenderFrameHost([this](content::RenderFrameHost* frame) {
    dom_requests_->Request(frame, base::BindOnce(&ThreatDetails::OnReceivedThreatDOMDetails,
                                                  weak_factory_.GetWeakPtr(),
                                                  frame->GetProcessId(),
                                                  frame->GetFrameTreeNodeId()));
  });
}

void ThreatDetails::OnReceivedThreatDOMDetails(int render_process_id, int frame_tree_node_id,
                                               std::vector<ThreatDomNode> nodes,
                                               std::map<std::string, int> iframe_map) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The frame must still be there.
  if (!content::RenderFrameHost::FromID(render_process_id, frame_tree_node_id)) {
    return;
  }
  MergeDomNodes(frame_tree_node_id, nodes, iframe_map);
}

void ThreatDetails::MergeDomNodes(int frame_tree_node_id,
                                  const std::vector<ThreatDomNode>& nodes,
                                  const std::map<std::string, int>& iframe_map) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The set of resources has to stand still once the collectors run: the history lookup works from
  // a list of URLs taken at its start, and the cache collector holds a pointer to resources_. A
  // late answer is therefore dropped whole, its iframe map included.
  if ((history_collector_ && history_collector_->HasStarted()) ||
      (cache_collector_ && cache_collector_->HasStarted()) || nodes.empty()) {
    return;
  }
  // Existing keys keep their frame.
  iframe_map_.insert(iframe_map.begin(), iframe_map.end());
  constexpr size_t kMaxNodes = 500;
  for (size_t i = 0; i < nodes.size() && i < kMaxNodes; ++i) {
    const ThreatDomNode& node = nodes[i];
    Report::Resource* resource = nullptr;
    // Done before the tag check, so a node that is no element still contributes its URL, parent
    // and children as resources.
    if (!node.url.is_empty()) {
      resource = RecordUrl(node.url, node.parent, node.tag_name, node.children);
    }
    if (node.tag_name.empty()) {
      continue;  // Not an element.
    }
    // The frame's id is part of the key so that equal node ids in different frames stay apart:
    // node 3 of frame 7 is "7-3". The keys of iframe_map_ must have the same form.
    const std::string key = base::StringPrintf("%d-%d", frame_tree_node_id, node.node_id);
    auto [it, inserted] = elements_.try_emplace(key);
    HTMLElement& element = it->second;
    // A node reported again keeps its element id, so links already made to it stay good.
    if (inserted) {
      element.set_id(next_element_id_++);
    }
    element.set_tag(base::ToUpperASCII(node.tag_name));
    for (const auto& [name, value] : node.attributes) {
      HTMLElement::Attribute* added = element.add_attribute();
      added->set_name(name);
      added->set_value(value);
      if (trim_to_ad_tags_ && name == "data-rozido-query-id") {
        ad_tagged_ids_.insert(element.id());
      }
    }
    if (!node.inner_html.empty()) {
      element.set_inner_html(node.inner_html);
    }
    // Null when the node has no URL or one that RecordUrl refuses; the element then carries no
    // resource id.
    if (resource) {
      element.set_resource_id(resource->id());
    }
    if (node.parent_node_id != 0) {
      // The link is made only if the parent is already in elements_, so a frame's nodes need to
      // list parents before their children. The search keeps a child from being listed twice when
      // a node is reported again.
      auto parent = elements_.find(
          base::StringPrintf("%d-%d", frame_tree_node_id, node.parent_node_id));
      if (parent != elements_.end() &&
          std::find(parent->second.child_ids().begin(), parent->second.child_ids().end(),
                    element.id()) == parent->second.child_ids().end()) {
        parent->second.add_child_ids(element.id());
      }
    } else {
      // Top-level elements are parked by frame, because the iframe element holding this document
      // belongs to another frame that may not have answered yet. CompleteCollection joins the two.
      std::vector<int32_t>& top = document_children_[frame_tree_node_id];
      if (std::find(top.begin(), top.end(), element.id()) == top.end()) {
        top.push_back(element.id());
      }
    }
  }
}

ThreatDetails::~ThreatDetails() = default;

void ThreatDetails::CompleteCollection(bool did_proceed, int visit_count,
                                       std::unique_ptr<InteractionMap> interactions) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A second call must not get through: it would start another history lookup and append the
  // iframe children again.
  if (collection_finished_) {
    return;
  }
  collection_finished_ = true;
  FillReportFromResource(resource_, page_url_, referrer_url_, referrer_chain_source_, tab_id_,
                         report_.get());
  did_proceed_ = did_proceed;
  visit_count_ = visit_count;
  interactions_ = std::move(interactions);
  // The resources are the map's, recorded since the start.
  report_->clear_resources();
  // Iframe elements take in the documents other frames reported.
  for (auto& [key, element] : elements_) {
    // If "7-3" maps to frame 9, element "7-3" takes the top-level elements of frame 9 as its
    // children. A frame that reported nothing yields an empty list, so the iframe stays without
    // them.
    auto frame = iframe_map_.find(key);
    if (frame == iframe_map_.end()) {
      continue;
    }
    for (int32_t child : document_children_[frame->second]) {
      element.add_child_ids(child);
    }
  }
  std::vector<GURL> urls;
  for (const auto& [spec, resource] : resources_) {
    urls.emplace_back(spec);
  }
  history_collector_ = std::make_unique<ThreatDetailsHistoryCollector>(sources_.history_service);
  history_collector_->StartHistoryCollection(
      urls, base::BindOnce(&ThreatDetails::OnHistoryChainsReady, weak_factory_.GetWeakPtr()));
}

// Resources are keyed by their shortened URL, so URLs that shorten to the same text share one
// entry and one id. Recording a URL again adds to its entry: a given tag or parent replaces the
// old one, an empty one leaves it alone.
Report::Resource* ThreatDetails::RecordUrl(const GURL& url, const GURL& parent,
                                            const std::string& tag_name,
                                            const std::vector<GURL>& children) {
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return nullptr;
  }
  auto find_or_make = [this](const GURL& target) -> Report::Resource& {
    const std::string spec = ShortUrlForReporting(target);
    auto [it, inserted] = resources_.try_emplace(spec);
    if (inserted) {
      it->second.set_id(next_resource_id_++);
      it->second.set_url(spec);
    }
    return it->second;
  };
  // The pointer stays valid while parents and children are inserted below, because std::map does
  // not move its entries. A container that reallocates would break this and the callers that use
  // the returned pointer.
  Report::Resource* resource = &find_or_make(url);
  if (!tag_name.empty()) {
    resource->set_tag_name(tag_name);
  }
  // A parent not seen before becomes a resource of its own, so that its id refers to something in
  // the report.
  if (!parent.is_empty() && parent.is_valid() && parent.SchemeIsHTTPOrHTTPS()) {
    resource->set_parent_id(find_or_make(parent).id());
  }
  for (const GURL& child : children) {
    const int32_t child_id = find_or_make(child).id();
    if (std::find(resource->child_ids().begin(), resource->child_ids().end(), child_id) ==
        resource->child_ids().end()) {
      resource->add_child_ids(child_id);
    }
  }
  return resource;
}

void ThreatDetails::OnHistoryChainsReady() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const std::vector<GURL>& chain : history_collector_->redirects_urls()) {
    // Each URL is put under the one that follows it: the chain C, B, A puts C under B and B under
    // A. Writing the bound as i + 1 also keeps an empty chain from wrapping around, as size() - 1
    // would.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      RecordUrl(chain[i], chain[i + 1]);
    }
  }
  // Runs after the loop so that the map handed over already holds the URLs the history added.
  cache_collector_ = std::make_unique<ThreatDetailsCacheCollector>();
  // The collector receives pointers to two members. Both are declared before cache_collector_, so
  // they are destroyed after it.
  cache_collector_->StartCacheCollection(
      sources_.url_loader_factory, &resources_, &cache_result_,
      base::BindOnce(&ThreatDetails::OnCacheDataReady, weak_factory_.GetWeakPtr()));
}

// Keeps the parent of each tagged element and everything below that parent. If 0 holds 1 and 5, 1
// holds 2 and 3, and 2 is tagged, then 1, 2 and 3 stay while 0 and 5 go.
bool ThreatDetails::TrimToAdTags() {
  if (ad_tagged_ids_.empty()) {
    elements_.clear();
    resources_.clear();
    return false;
  }
  std::map<int32_t, HTMLElement*> by_id;
  std::map<int32_t, int32_t> parent_of;
  for (auto& [key, element] : elements_) {
    by_id[element.id()] = &element;
    // Uses try_emplace because an element visited earlier may already have entered itself as this
    // one's parent; a plain assignment would reset that to -1.
    parent_of.try_emplace(element.id(), -1);
    for (int32_t child : element.child_ids()) {
      parent_of[child] = element.id();
    }
  }
  std::vector<int32_t> keep;
  std::set<int32_t> kept_resources;
  for (int32_t tagged : ad_tagged_ids_) {
    const auto parent = parent_of.find(tagged);
    if (parent == parent_of.end() || parent->second == -1) {
      return true;  // No parent to keep around it: nothing is trimmed.
    }
    if (std::find(keep.begin(), keep.end(), parent->second) == keep.end()) {
      keep.push_back(parent->second);
      if (by_id.count(parent->second) && by_id[parent->second]->has_resource_id()) {
        kept_resources.insert(by_id[parent->second]->resource_id());
      }
    }
  }
  // The list grows while it is walked, so it is indexed: push_back may invalidate iterators. An id
  // is added only if absent, which makes the walk end even if child links form a loop.
  for (size_t i = 0; i < keep.size(); ++i) {
    auto element = by_id.find(keep[i]);
    if (element == by_id.end()) {
      continue;
    }
    if (element->second->has_resource_id()) {
      kept_resources.insert(element->second->resource_id());
    }
    for (int32_t child : element->second->child_ids()) {
      if (std::find(keep.begin(), keep.end(), child) == keep.end()) {
        keep.push_back(child);
      }
    }
  }
  for (auto it = elements_.begin(); it != elements_.end();) {
    if (std::find(keep.begin(), keep.end(), it->second.id()) != keep.end()) {
      ++it;
      continue;
    }
    // A resource goes only when a dropped element points to it and no kept one does. Resources
    // that no element refers to, such as a redirect known only by URL, stay.
    if (it->second.has_resource_id() && !kept_resources.count(it->second.resource_id())) {
      const int32_t gone = it->second.resource_id();
      std::erase_if(resources_, [gone](const auto& entry) { return entry.second.id() == gone; });
    }
    it = elements_.erase(it);
  }
  return !elements_.empty();
}

void ThreatDetails::OnCacheDataReady() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // When trimming leaves nothing, neither the survey nor the UI manager gets a report, but the
  // done callback is still posted so that the owner learns the collection is over.
  if (trim_to_ad_tags_ && !TrimToAdTags()) {
    report_.reset();
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(done_callback_),
                                  static_cast<content::WebContents*>(web_contents_)));
    return;
  }
  // https resources keep only allowlisted headers, and no response code
  // or body.
  for (auto& [spec, resource] : resources_) {
    // The scheme is read from the map's key. Resources of plain http pages keep their headers and
    // bodies as collected.
    if (GURL(spec).SchemeIs("https")) {
      KeepAllowlistedHeadersOnly(&resource);
    }
    *report_->add_resources() = std::move(resource);
  }
  resources_.clear();
  for (auto& [key, element] : elements_) {
    *report_->add_dom() = std::move(element);
  }
  elements_.clear();
  report_->set_did_proceed(did_proceed_);
  // An unknown count (below 0) leaves the field unset, which differs from false: 0 gives false, 3
  // gives true.
  if (visit_count_ >= 0) {
    report_->set_repeat_visit(visit_count_ > 0);
  }
  // Replaces the true set by FillReportFromResource. The member starts as false, so the report
  // counts as complete only if the cache collector set it.
  report_->set_complete(cache_result_);
  AddInterstitialInteractions(report_.get(), interactions_.get());
  // The survey gets a copy and must come first, because sending moves report_ away and leaves
  // nothing to copy.
  if (is_survey_candidate_) {
    ui_manager_->AttachDetailsAndLaunchSurvey(browser_context_,
                                              std::make_unique<Report>(*report_));
  }
  if (should_send_report_) {
    ui_manager_->SendThreatReport(browser_context_, std::move(report_));
  }
  // Frees a report that was not sent; after a send the pointer is already null and this does
  // nothing.
  report_.reset();
  // The trigger manager destroys this object: later, never inside the
  // call.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(done_callback_),
                                static_cast<content::WebContents*>(web_contents_)));
}

}  // namespace talvex_safe_browsing
