// The page graph's view of the frame's network requests: one record per
// request from its start to its end, which emits the request edges, and
// the document (navigation) requests, which have no requester node.
//
// Renderer main thread.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_REQUEST_TRACKER_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_REQUEST_TRACKER_H_

#include <openssl/evp.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/time/time.h"
#include "components/page_graph/renderer/graph_item.h"
#include "components/page_graph/renderer/skipped_events.h"
#include "renderer/core/probe/page_graph_probe.h"

namespace page_graph {

class Node;
class ResourceNode;

// One request's bookkeeping; its construction emits the start edge.
class TrackedRequest {
 public:
  TrackedRequest(GraphItemContext* context, uint64_t request_id, Node* requester,
                 int32_t frame_id, ResourceNode* resource, std::string resource_type);
  TrackedRequest(const TrackedRequest&) = delete;
  TrackedRequest& operator=(const TrackedRequest&) = delete;
  ~TrackedRequest();

  // A further requester of the same request: no edge of its own. False
  // (nothing added) for an incomplete requester or one of another resource.
  bool AddRequest(Node* requester, int32_t frame_id, ResourceNode* resource,
                  const std::string& resource_type);
  void SetCompletedWithSuccess(int32_t frame_id);
  void SetCompletedWithError(int32_t frame_id);
  // The shields refused it.
  void SetBlocked(int32_t frame_id, Node* shield);
  void AddBodyData(std::string_view data);

  uint64_t request_id() const { return request_id_; }
  const std::vector<std::pair<Node*, int32_t>>& requesters() const { return requesters_; }
  ResourceNode* resource() const { return resource_; }
  void set_resource(ResourceNode* resource) { resource_ = resource; }
  void AddRedirectTarget(ResourceNode* resource, int32_t frame_id);
  bool is_complete() const { return complete_; }
  void set_response_headers(std::string headers) { response_headers_ = std::move(headers); }
  void set_response_size(int64_t size) { response_size_ = size; }
  bool finish_noted = false;

 private:
  std::string FinishResponseHash();

  GraphItemContext* const context_;
  const uint64_t request_id_;
  std::vector<std::pair<Node*, int32_t>> requesters_;
  std::string resource_type_;
  ResourceNode* resource_ = nullptr;
  bool complete_ = false;
  std::string response_headers_;
  int64_t response_size_ = -1;
  struct DigestDeleter {
    void operator()(EVP_MD_CTX* digest) const { EVP_MD_CTX_free(digest); }
  };
  std::unique_ptr<EVP_MD_CTX, DigestDeleter> digest_;
};

class RequestTracker {
 public:
  struct DocumentRequest {
    uint64_t request_id = 0;
    int32_t frame_id = 0;
    std::string url;
    bool is_main_frame = false;
    base::TimeDelta start_time;
    std::string response_headers;
    int64_t size = -1;
    base::TimeDelta complete_time;
  };

  // What a page makes the tracker leave out is counted in `skipped_events`
  // (the recorder's, which outlives it).
  RequestTracker(GraphItemContext* context, SkippedEventCounts& skipped_events);
  RequestTracker(const RequestTracker&) = delete;
  RequestTracker& operator=(const RequestTracker&) = delete;
  ~RequestTracker();

  void TrackRequestStart(uint64_t request_id, Node* requester, int32_t frame_id,
                         ResourceNode* resource, const std::string& resource_type);
  void TrackRequestRedirect(uint64_t request_id, int32_t frame_id, std::string headers,
                            ResourceNode* new_resource);
  void TrackRequestComplete(uint64_t request_id, int64_t size, int32_t frame_id);
  void TrackRequestError(uint64_t request_id, int32_t frame_id);
  void TrackRequestBlocked(uint64_t request_id, int32_t frame_id, Node* shield);
  // Null when the request is not live.
  TrackedRequest* GetTrackedRequest(uint64_t request_id);
  // The resource a request that left the live map ended on, or null.
  ResourceNode* GetCompletedResource(uint64_t request_id) const;

  void TrackDocumentRequestStart(uint64_t request_id, int32_t frame_id, std::string url,
                                 probe::FrameKind frame_kind, base::TimeDelta start_time);
  void TrackDocumentRequestComplete(uint64_t request_id, int32_t frame_id, int64_t size,
                                    base::TimeDelta complete_time);
  DocumentRequest* GetDocumentRequest(uint64_t request_id);
  const std::map<uint64_t, DocumentRequest>& document_requests() const {
    return document_requests_;
  }

 private:
  void CountReply(uint64_t request_id);

  GraphItemContext* const context_;
  SkippedEventCounts& skipped_events_;
  struct Record {
    std::unique_ptr<TrackedRequest> request;
    uint16_t replies = 0;
  };
  std::map<uint64_t, Record> live_;
  std::map<uint64_t, ResourceNode*> completed_;
  std::map<int32_t, uint64_t> document_requests_by_frame_;
  std::map<uint64_t, DocumentRequest> document_requests_;
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_REQUEST_TRACKER_H_
