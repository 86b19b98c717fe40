// Every load of one document of a frame: what its markup references, what
// its scripts fetch and its event streams. Each load is asked of the
// embedder's renderer throttles first (a refused one never leaves the
// renderer; they see its redirects and its response too, and may hold or
// end it there), then sent once to the browser over the frame's network
// (content.mojom.FrameNetwork), where the frame's loader factory and the
// shields see it. The fetcher keeps the count of loads under way so that
// the frame's load report can wait for the ones the document started.
//
// Owned by its RenderFrame, one per document; lives on the renderer's main
// thread. Dropping it ends every load (their clients hear of an abort).
#ifndef RENDERER_FRAME_RESOURCE_FETCHER_H_
#define RENDERER_FRAME_RESOURCE_FETCHER_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/common/frame_network.mojom.h"
#include "content/public/common/resource_type.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "content/common/content_security_policy.h"
#include "url/gurl.h"

namespace probe {
class ProbeSink;
}

namespace content {

class RenderFrame;

class ResourceFetcher {
 public:
  // A body beyond this ends a whole-body load with ERR_FILE_TOO_BIG.
  static constexpr size_t kMaxBodySize = 16 << 20;

  struct Request {
    GURL url;
    ResourceType type = ResourceType::kSubResource;
    std::string method = "GET";
    std::string body;
    std::map<std::string, std::string> headers;
    // Who asked, for the page graph: the element whose load this is (0:
    // none), the script that asked for it (0: none; an importing module)
    // and the kind of script request ("fetch", "xmlhttprequest").
    int32_t initiator_node_id = 0;
    int32_t initiator_script_id = 0;
    std::string initiator_type;
    // What the document's policy checks the load as: by its type when
    // unset (images as images, fetches as connections); a script's
    // connection (an event stream) says so.
    std::optional<ContentSecurityPolicy::LoadKind> policy_kind;
    // A fetch's `redirect`: only a followed redirect is gone through; else
    // the redirect response is the answer.
    mojom::FetchRedirectMode redirect_mode = mojom::FetchRedirectMode::kFollow;
    // Whether the document's resource timing gets an entry when the load
    // ends (a worker's loads and the browser's own asks do not), and the
    // initiator it names (empty: from `initiator_type`, else `type`).
    enum class TimingEntry { kRecorded, kNone };
    TimingEntry timing_entry = TimingEntry::kRecorded;
    std::string timing_initiator_type;
  };

  // A whole-body load's outcome. `net_error` is 0 when a response came
  // (whatever its HTTP status), ERR_BLOCKED_BY_CLIENT when a throttle or
  // the browser's shields refused it.
  struct Response {
    int net_error = 0;
    int status = 0;
    std::string mime_type;
    std::map<std::string, std::string> headers;
    std::string body;
    // Where the load ended after its redirects (the request's URL when it
    // had none); what a same-origin or CORS check is made against.
    GURL url;
    // Every URL the load went through, the request's first and `url` last.
    std::vector<GURL> url_list;
    bool ok() const { return net_error == 0 && status >= 200 && status < 300; }
  };

  // Whether the frame's load report waits for the load: an event stream
  // may never end, so it is not waited for.
  enum class Awaited { kYes, kNo };

  // A fetch's `redirect` ("follow", "error", "manual"); nullopt for any
  // other text.
  static std::optional<mojom::FetchRedirectMode> RedirectModeNamed(std::string_view name);

  explicit ResourceFetcher(RenderFrame* frame);
  ResourceFetcher(const ResourceFetcher&) = delete;
  ResourceFetcher& operator=(const ResourceFetcher&) = delete;
  ~ResourceFetcher();

  // Starts `request`; `client` hears its response as it streams in.
  void Start(Request request, mojo::PendingRemote<mojom::FetchClient> client,
             Awaited awaited = Awaited::kYes);
  // Loads `request` whole; `done` runs once, from a task of its own (never
  // inside the call), even after the fetcher went: bind it to a weak
  // pointer.
  void Load(Request request, base::OnceCallback<void(Response)> done);

  // The frame's network, bound on first use (also the WebSockets' way).
  mojom::FrameNetwork* network();

  // The frame's page-graph sink.
  probe::ProbeSink* probe_sink() const;

  // Loads the report waits for that have not ended.
  size_t awaited_loads() const { return awaited_loads_; }
  // `idle` runs once no awaited load is under way (at once when none is).
  void WhenIdle(base::OnceClosure idle);

 private:
  class PendingLoad;
  class ThrottleCheck;
  void OnThrottlesDone(ThrottleCheck* check, bool allowed);
  void Send(std::unique_ptr<PendingLoad> load);
  void OnLoadEnded(PendingLoad* load);
  // The resource timing of a load that ended well, to the frame.
  void ReportResourceTiming(const PendingLoad& load);
  void MaybeRunIdle();

  RenderFrame* const frame_;
  mojo::Remote<mojom::FrameNetwork> network_;
  std::vector<std::unique_ptr<ThrottleCheck>> checks_;
  std::vector<std::unique_ptr<PendingLoad>> loads_;
  size_t awaited_loads_ = 0;
  std::vector<base::OnceClosure> idle_callbacks_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ResourceFetcher> weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_RESOURCE_FETCHER_H_
