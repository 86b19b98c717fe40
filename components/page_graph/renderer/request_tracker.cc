/*
 * Turns network request events into graph edges and keeps the records needed for that. The first
 * start of an id creates a TrackedRequest in live_, which emits the start edge; later starts of
 * that id join it as further requesters. Redirects, headers and body data update the record, and
 * the first success, error or block emits its closing edge. CountReply then holds the record until
 * the replies match the requester entries, and leaves only the resource in completed_. Document
 * requests live apart in two maps of their own and emit no edges here.
 */
#include "components/page_graph/renderer/request_tracker.h"

#include "base/base64.h"
#include "base/logging.h"
#include "components/page_graph/renderer/graph_edge.h"
#include "components/page_graph/renderer/graph_node.h"

namespace page_graph {

TrackedRequest::TrackedRequest(GraphItemContext* context, uint64_t request_id, Node* requester,
                               int32_t frame_id, ResourceNode* resource,
                               std::string resource_type)
    : context_(context),
      request_id_(request_id),
      resource_type_(std::move(resource_type)),
      resource_(resource) {
  // A digest that cannot be created or initialised is dropped and the request goes on without one:
  // AddBodyData then does nothing and the completion edge carries an empty hash.
  digest_.reset(EVP_MD_CTX_new());
  if (digest_ && !EVP_DigestInit_ex(digest_.get(), EVP_sha256(), nullptr)) {
    digest_.reset();
  }
  // Entries are only ever appended, so the first requester stays at the front. The closing edges
  // are built with requesters_.front() and so name it even after joins and redirects.
  requesters_.emplace_back(requester, frame_id);
  context_->AddGraphItem(std::make_unique<RequestStartEdge>(context_, requester, resource,
                                                            request_id, frame_id,
                                                            resource_type_));
}

TrackedRequest::~TrackedRequest() = default;

// A joiner is compared with the current resource, not the first one: after a redirect from A to B
// it must name B, with the unchanged resource type.
bool TrackedRequest::AddRequest(Node* requester, int32_t frame_id, ResourceNode* resource,
                                const std::string& resource_type) {
  if (!requester || !resource || resource_type.empty()) {
    VLOG(1) << "AddRequest) incomplete requester of request id: " << request_id_;
    return false;
  }
  if (requesters_.empty()) {
    resource_type_ = resource_type;
    resource_ = resource;
  } else if (resource_type != resource_type_ || resource != resource_) {
    VLOG(1) << "AddRequest) another resource for request id: " << request_id_;
    return false;
  }
  requesters_.emplace_back(requester, frame_id);
  return true;
}

void TrackedRequest::AddRedirectTarget(ResourceNode* resource, int32_t frame_id) {
  requesters_.emplace_back(resource, frame_id);
  resource_ = resource;
}

void TrackedRequest::AddBodyData(std::string_view data) {
  if (digest_) {
    EVP_DigestUpdate(digest_.get(), data.data(), data.size());
  }
}

// Finalising ends the digest, so this may run only once per request; the callers ensure that by
// testing and setting complete_ first. A body of no bytes still gives a real hash, 32 bytes
// encoded as 44 Base64 characters, so an empty string means there was no usable digest.
std::string TrackedRequest::FinishResponseHash() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!digest_ || !EVP_DigestFinal_ex(digest_.get(), digest, &length)) {
    return std::string();
  }
  return base::Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), length));
}

void TrackedRequest::SetCompletedWithSuccess(int32_t frame_id) {
  // Several requesters can each report the end of one request. Only the first report emits an
  // edge, so a success that follows an error adds nothing to the graph.
  if (complete_) {
    return;
  }
  complete_ = true;
  const std::string hash = FinishResponseHash();
  context_->AddGraphItem(std::make_unique<RequestCompleteEdge>(
      context_, resource_, requesters_.front().first, request_id_, frame_id, response_headers_,
      response_size_, resource_type_, hash));
}

void TrackedRequest::SetCompletedWithError(int32_t frame_id) {
  if (complete_) {
    return;
  }
  complete_ = true;
  // The result is dropped because the error edge takes no hash; the call only finalises the
  // digest.
  FinishResponseHash();
  context_->AddGraphItem(std::make_unique<RequestErrorEdge>(
      context_, resource_, requesters_.front().first, request_id_, frame_id, response_headers_,
      response_size_));
}

void TrackedRequest::SetBlocked(int32_t frame_id, Node* shield) {
  if (complete_) {
    return;
  }
  complete_ = true;
  FinishResponseHash();
  context_->AddGraphItem(std::make_unique<RequestBlockedEdge>(
      context_, resource_, requesters_.front().first, request_id_, frame_id, "ad"));
  // Without a shield node the second edge has no starting point; the blocked edge above is already
  // recorded.
  if (!shield) {
    return;
  }
  context_->AddGraphItem(std::make_unique<ResourceBlockEdge>(context_, shield, resource_, "ad"));
}

RequestTracker::RequestTracker(GraphItemContext* context, SkippedEventCounts& skipped_events)
    : context_(context), skipped_events_(skipped_events) {}
RequestTracker::~RequestTracker() = default;

void RequestTracker::TrackRequestStart(uint64_t request_id, Node* requester, int32_t frame_id,
                                       ResourceNode* resource,
                                       const std::string& resource_type) {
  auto it = live_.find(request_id);
  if (it == live_.end()) {
    // An id that has left live_ may start again only for the resource it ended on, and then gets a
    // fresh record and another start edge. For a different resource the start is counted as
    // refused and leaves no record.
    if (auto done = completed_.find(request_id);
        done != completed_.end() && done->second != resource) {
      VLOG(1) << "TrackRequestStart) request id: " << request_id
              << " came back for another resource";
      skipped_events_.Count(SkippedEvent::kRefusedRequester);
      return;
    }
    live_[request_id].request = std::make_unique<TrackedRequest>(
        context_, request_id, requester, frame_id, resource, resource_type);
    return;
  }
  // A refused requester is no requester: counting it as answered would let
  // the request go before its real requesters have their replies.
  if (it->second.request->AddRequest(requester, frame_id, resource, resource_type)) {
    // While the request is unfinished this changes nothing, as CountReply returns early.
    // Afterwards the joiner counts as answered at once: two requesters with one reply become three
    // with two, so one reply is still awaited.
    CountReply(request_id);
  } else {
    skipped_events_.Count(SkippedEvent::kRefusedRequester);
  }
}

void RequestTracker::TrackRequestRedirect(uint64_t request_id, int32_t frame_id,
                                          std::string headers, ResourceNode* new_resource) {
  auto it = live_.find(request_id);
  if (it == live_.end()) {
    VLOG(1) << "TrackRequestRedirect) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  TrackedRequest& request = *it->second.request;
  // This edge must be built before AddRedirectTarget overwrites the resource: for a redirect from
  // A to B, request.resource() has to be A here.
  context_->AddGraphItem(std::make_unique<RequestRedirectEdge>(
      context_, request.resource(), new_resource, request_id, frame_id, std::move(headers), -1));
  request.AddRedirectTarget(new_resource, frame_id);
}

void RequestTracker::TrackRequestComplete(uint64_t request_id, int64_t size, int32_t frame_id) {
  auto it = live_.find(request_id);
  if (it == live_.end()) {
    VLOG(1) << "TrackRequestComplete) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  // The size is set first because the completion edge is built from it. CountReply comes last
  // since it may destroy the record that the iterator points to.
  it->second.request->set_response_size(size);
  it->second.request->SetCompletedWithSuccess(frame_id);
  CountReply(request_id);
}

void RequestTracker::TrackRequestError(uint64_t request_id, int32_t frame_id) {
  auto it = live_.find(request_id);
  if (it == live_.end()) {
    VLOG(1) << "TrackRequestError) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  it->second.request->SetCompletedWithError(frame_id);
  CountReply(request_id);
}

void RequestTracker::TrackRequestBlocked(uint64_t request_id, int32_t frame_id, Node* shield) {
  auto it = live_.find(request_id);
  if (it == live_.end()) {
    VLOG(1) << "TrackRequestBlocked) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  it->second.request->SetBlocked(frame_id, shield);
  CountReply(request_id);
}

// Retires a finished request once its replies reach the number of requester entries. With two
// requesters, the first completion sets finish_noted and makes replies 1, so the record stays; the
// second makes it 2 and the record goes.
void RequestTracker::CountReply(uint64_t request_id) {
  auto it = live_.find(request_id);
  if (it == live_.end()) {
    return;
  }
  TrackedRequest& request = *it->second.request;
  if (!request.finish_noted) {
    if (request.requesters().empty() || !request.resource() || !request.is_complete()) {
      return;
    }
    request.finish_noted = true;
  }
  if (++it->second.replies < request.requesters().size()) {
    return;
  }
  // The resource is saved before the erase because `request` refers into the record being
  // destroyed. Pointers handed out by GetTrackedRequest end here too.
  completed_.emplace(request_id, request.resource());
  live_.erase(it);
}

TrackedRequest* RequestTracker::GetTrackedRequest(uint64_t request_id) {
  auto it = live_.find(request_id);
  return it == live_.end() ? nullptr : it->second.request.get();
}

ResourceNode* RequestTracker::GetCompletedResource(uint64_t request_id) const {
  auto it = completed_.find(request_id);
  return it == completed_.end() ? nullptr : it->second;
}

void RequestTracker::TrackDocumentRequestStart(uint64_t request_id, int32_t frame_id,
                                               std::string url, probe::FrameKind frame_kind,
                                               base::TimeDelta start_time) {
  // Frame id 0 is never entered in the per-frame map, so it holds back no start. Any other frame
  // keeps its first request for the tracker's life: if that is 10, a repeat of 10 returns quietly,
  // while 11 is counted and dropped.
  if (auto it = document_requests_by_frame_.find(frame_id);
      frame_id != 0 && it != document_requests_by_frame_.end()) {
    if (it->second != request_id) {
      VLOG(1) << "TrackDocumentRequestStart) a second request for frame id: " << frame_id;
      skipped_events_.Count(SkippedEvent::kSecondDocumentRequest);
    }
    return;
  }
  // Reached with a known id when it first came under another frame or under frame id 0; the first
  // record stands.
  if (document_requests_.count(request_id)) {
    return;
  }
  DocumentRequest request;
  request.request_id = request_id;
  request.url = std::move(url);
  request.is_main_frame = frame_kind == probe::FrameKind::kMainFrame;
  request.start_time = start_time;
  if (frame_id != 0) {
    document_requests_by_frame_[frame_id] = request_id;
  }
  document_requests_.emplace(request_id, std::move(request));
}

void RequestTracker::TrackDocumentRequestComplete(uint64_t request_id, int32_t frame_id,
                                                  int64_t size, base::TimeDelta complete_time) {
  auto it = document_requests_.find(request_id);
  if (it == document_requests_.end()) {
    VLOG(1) << "TrackDocumentRequestComplete) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  it->second.size = size;
  it->second.complete_time = complete_time;
  // Until now the record's frame_id is 0, since the start stores the frame only in the per-frame
  // map.
  it->second.frame_id = frame_id;
}

// Document records are never erased, so the returned pointer stays valid as long as the tracker
// does.
RequestTracker::DocumentRequest* RequestTracker::GetDocumentRequest(uint64_t request_id) {
  auto it = document_requests_.find(request_id);
  return it == document_requests_.end() ? nullptr : &it->second;
}

}  // namespace page_graph
