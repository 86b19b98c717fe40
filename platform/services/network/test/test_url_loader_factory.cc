/*
 * Answers URL requests inside the process by posting client callbacks as tasks, with no network
 * access. A new request is counted and shown to the interceptor, then looked up by URL in the
 * stored responses: a hit is delivered, a miss is parked in the pending list. Parked requests are
 * answered later, either by storing a response for their URL or by simulating one for a single
 * request. Both routes end in Deliver, which copies what it needs into the tasks and reaches the
 * client through a weak pointer to its loader. Destroying a loader therefore cancels its remaining
 * callbacks, but its pending entry stays in the list.
 */
#include "services/network/test/test_url_loader_factory.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "services/network/upload_body_reader.h"

namespace network {

// The loader handed to the client; deliveries go through its weak pointer.
class TestURLLoaderFactory::TestURLLoader : public URLLoader {
 public:
  // Keeps a raw pointer, so the client must outlive the loader; the posted tasks check only that
  // the loader is alive.
  explicit TestURLLoader(URLLoaderClient* client) : client_(client) {}

  // Pausing holds nothing back: the body tasks are already queued and run regardless.
  void PauseReadingBodyFromNet() override {}
  void ResumeReadingBodyFromNet() override {}

  URLLoaderClient* client() { return client_; }
  base::WeakPtr<TestURLLoader> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  URLLoaderClient* client_;
  // Declared last so that it is destroyed first, which invalidates the weak pointers before the
  // other members go.
  base::WeakPtrFactory<TestURLLoader> weak_factory_{this};
};

TestURLLoaderFactory::PendingRequest::PendingRequest() = default;
TestURLLoaderFactory::PendingRequest::PendingRequest(PendingRequest&&) = default;
TestURLLoaderFactory::PendingRequest& TestURLLoaderFactory::PendingRequest::operator=(
    PendingRequest&&) = default;
TestURLLoaderFactory::PendingRequest::~PendingRequest() = default;

TestURLLoaderFactory::Response::Response() = default;
TestURLLoaderFactory::Response::Response(Response&&) = default;
TestURLLoaderFactory::Response& TestURLLoaderFactory::Response::operator=(Response&&) = default;
TestURLLoaderFactory::Response::~Response() = default;

TestURLLoaderFactory::TestURLLoaderFactory() = default;

// Callers may still hold references to the wrappers, so each one is detached from this factory
// rather than assumed to die with it.
TestURLLoaderFactory::~TestURLLoaderFactory() {
  for (auto& wrapper : wrappers_) wrapper->Detach();
}

void TestURLLoaderFactory::AddResponse(const GURL& url, mojom::URLResponseHeadPtr head,
                                       std::string content,
                                       const URLLoaderCompletionStatus& status,
                                       Redirects redirects) {
  std::vector<std::string> chunks;
  // Empty content stores no chunk, so the client gets no OnReceiveData call at all, only the
  // response and the completion.
  if (!content.empty()) chunks.push_back(std::move(content));
  Response response;
  response.url = url;
  response.redirects = std::move(redirects);
  response.head = std::move(head);
  response.chunks = std::move(chunks);
  response.status = status;
  // A second response for the same URL replaces the first. Tasks already posted are unaffected, as
  // they own copies.
  responses_[url] = std::move(response);

  // Pending requests for the URL are answered too.
  const Response& stored = responses_[url];
  // Entries whose loader is gone are erased here too; the tasks posted for them do nothing.
  // Deliver only posts, so no client code can change the list during this loop.
  for (auto it = pending_requests_.begin(); it != pending_requests_.end();) {
    if (it->request.url == url) {
      Deliver(it->loader, stored);
      it = pending_requests_.erase(it);
    } else {
      ++it;
    }
  }
}

void TestURLLoaderFactory::AddResponse(std::string_view url, std::string_view content,
                                       net::HttpStatusCode status) {
  mojom::URLResponseHeadPtr head = CreateURLResponseHead(status);
  head->mime_type = "text/html";
  URLLoaderCompletionStatus completion(net::OK);
  // The length counts bytes of the body, so "abc" reports 3.
  completion.decoded_body_length = static_cast<int64_t>(content.size());
  AddResponse(GURL(url), std::move(head), std::string(content), completion);
}

void TestURLLoaderFactory::AddChunkedResponse(const GURL& url, mojom::URLResponseHeadPtr head,
                                              std::vector<std::string> chunks,
                                              const URLLoaderCompletionStatus& status) {
  AddResponse(url, std::move(head), std::string(), status);
  responses_[url].chunks = std::move(chunks);
}

// Pending requests stay pending, and deliveries already posted still run.
void TestURLLoaderFactory::ClearResponses() { responses_.clear(); }

void TestURLLoaderFactory::SetInterceptor(const Interceptor& interceptor) {
  interceptor_ = interceptor;
}

// This can be less than the size of pending_requests_: with three entries, one of whose loaders
// was destroyed, the result is 2.
int TestURLLoaderFactory::NumPending() {
  return static_cast<int>(std::count_if(pending_requests_.begin(), pending_requests_.end(),
                                        [](const PendingRequest& p) { return !!p.loader; }));
}

bool TestURLLoaderFactory::IsPending(std::string_view url, const ResourceRequest** request_out) {
  for (const PendingRequest& pending : pending_requests_) {
    if (pending.loader && pending.request.url == GURL(url)) {
      // The pointer leads into the vector's storage, so it holds only until the pending list next
      // changes. On a miss it is left unset.
      if (request_out) *request_out = &pending.request;
      return true;
    }
  }
  return false;
}

bool TestURLLoaderFactory::SimulateResponseForPendingRequest(
    const GURL& url, const URLLoaderCompletionStatus& status, mojom::URLResponseHeadPtr head,
    std::string_view content, ResponseMatchFlags flags) {
  // Abandoned requests never match, so an older dead entry cannot take the answer meant for a live
  // one with the same URL.
  const auto matches = [&](const PendingRequest& pending) {
    if (!pending.loader) return false;
    if (flags & kUrlMatchPrefix) {
      return pending.request.url.spec().compare(0, url.spec().size(), url.spec()) == 0;
    }
    return pending.request.url == url;
  };
  auto it = pending_requests_.end();
  if (flags & kMostRecentMatch) {
    auto rit = std::find_if(pending_requests_.rbegin(), pending_requests_.rend(), matches);
    // A reverse iterator's base() is one past its element, hence the extra step. With three
    // entries and a match at index 1, rit.base() is at index 2 and std::next(rit).base() at index
    // 1, the one to erase.
    if (rit != pending_requests_.rend()) it = std::next(rit).base();
  } else {
    it = std::find_if(pending_requests_.begin(), pending_requests_.end(), matches);
  }
  if (it == pending_requests_.end()) return false;
  // Moved out first, because the erase destroys the entry while its URL and loader are still
  // needed.
  PendingRequest request = std::move(*it);
  pending_requests_.erase(it);
  SimulateResponseWithoutRemovingFromPendingList(&request, std::move(head), content, status);
  return true;
}

bool TestURLLoaderFactory::SimulateResponseForPendingRequest(std::string_view url,
                                                             std::string_view content,
                                                             net::HttpStatusCode status,
                                                             ResponseMatchFlags flags) {
  URLLoaderCompletionStatus completion(net::OK);
  completion.decoded_body_length = static_cast<int64_t>(content.size());
  mojom::URLResponseHeadPtr head = CreateURLResponseHead(status);
  head->mime_type = "text/html";
  return SimulateResponseForPendingRequest(GURL(url), completion, std::move(head), content, flags);
}

// The caller keeps ownership of the request, and an entry still in the pending list can be
// answered again. The response built here has no redirects.
void TestURLLoaderFactory::SimulateResponseWithoutRemovingFromPendingList(
    PendingRequest* request, mojom::URLResponseHeadPtr head, std::string_view content,
    const URLLoaderCompletionStatus& status) {
  Response response;
  response.url = request->request.url;
  response.head = std::move(head);
  if (!content.empty()) response.chunks.emplace_back(content);
  response.status = status;
  Deliver(request->loader, response);
}

// Every call makes a new wrapper, which the factory references until its own destruction so that
// it can detach it.
scoped_refptr<SharedURLLoaderFactory> TestURLLoaderFactory::GetSafeWeakWrapper() {
  auto wrapper = base::MakeRefCounted<WeakWrapperSharedURLLoaderFactory>(this);
  wrappers_.push_back(wrapper);
  return wrapper;
}

std::unique_ptr<URLLoader> TestURLLoaderFactory::CreateLoaderAndStart(
    const ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation, URLLoaderClient* client) {
  ++total_requests_;
  auto loader = std::make_unique<TestURLLoader>(client);
  // The request is not yet in the pending list here. A response added by the interceptor is thus
  // found by the lookup below and delivered once, while simulating a response for this request
  // from the interceptor finds nothing.
  if (interceptor_) interceptor_.Run(request);
  if (const Response* response = FindResponse(request.url)) {
    // Because delivery is posted, the caller receives the loader before the first callback runs.
    Deliver(loader->GetWeakPtr(), *response);
    return loader;
  }
  PendingRequest pending;
  pending.request = request;
  pending.traffic_annotation = traffic_annotation;
  pending.loader = loader->GetWeakPtr();
  pending_requests_.push_back(std::move(pending));
  return loader;
}

// The whole URL is the key, so a request with a different query string is a miss.
const TestURLLoaderFactory::Response* TestURLLoaderFactory::FindResponse(const GURL& url) const {
  auto it = responses_.find(url);
  return it == responses_.end() ? nullptr : &it->second;
}

// Nothing keeps a reference to the response, so a temporary one will do. One redirect, a head, two
// chunks and net::OK give five tasks; the same response with an error gives two, the redirect and
// the completion.
void TestURLLoaderFactory::Deliver(base::WeakPtr<TestURLLoader> loader, const Response& response) {
  // Every step is its own task, in order, dropped once the loader is gone.
  scoped_refptr<base::SequencedTaskRunner> runner = base::SequencedTaskRunner::GetCurrentDefault();
  // Redirects are posted back to back, without waiting for the client to react. One without a head
  // gets a generated 302.
  for (const auto& [info, head] : response.redirects) {
    runner->PostTask(FROM_HERE,
                     base::BindOnce(
                         [](base::WeakPtr<TestURLLoader> loader, net::RedirectInfo info,
                            mojom::URLResponseHeadPtr head) {
                           if (loader) loader->client()->OnReceiveRedirect(info, std::move(head));
                         },
                         loader, info, head ? head->Clone() : CreateURLResponseHead(net::HTTP_FOUND)));
  }
  // A network error ends the load without a response.
  if (response.head && response.status.error_code == net::OK) {
    runner->PostTask(FROM_HERE, base::BindOnce(
                                    [](base::WeakPtr<TestURLLoader> loader,
                                       mojom::URLResponseHeadPtr head) {
                                      if (loader) loader->client()->OnReceiveResponse(std::move(head));
                                    },
                                    loader, response.head->Clone()));
    // One OnReceiveData call per chunk, so the stored split is what the client sees.
    for (const std::string& chunk : response.chunks) {
      runner->PostTask(FROM_HERE, base::BindOnce(
                                      [](base::WeakPtr<TestURLLoader> loader, std::string chunk) {
                                        if (loader) loader->client()->OnReceiveData(chunk);
                                      },
                                      loader, chunk));
    }
  }
  runner->PostTask(FROM_HERE, base::BindOnce(
                                  [](base::WeakPtr<TestURLLoader> loader,
                                     URLLoaderCompletionStatus status) {
                                    if (loader) loader->client()->OnComplete(status);
                                  },
                                  loader, response.status));
}

std::string GetUploadData(const ResourceRequest& request) {
  // File ranges included, as the network service would send them.
  std::string data;
  // Reads any files on the calling thread. The error code is not passed on: a body above 256 MiB
  // or a file that fails to read gives "", just like a request without a body.
  UploadBodyReader::ReadAll(request.request_body, 256 * 1024 * 1024, &data);
  return data;
}

mojom::URLResponseHeadPtr CreateURLResponseHead(net::HttpStatusCode code) {
  auto head = std::make_unique<mojom::URLResponseHead>();
  // For net::HTTP_NOT_FOUND this is "HTTP/1.1 404 Not Found".
  const std::string status_line =
      "HTTP/1.1 " + std::to_string(static_cast<int>(code)) + " " + net::GetHttpReasonPhrase(code);
  head->headers = base::MakeRefCounted<net::HttpResponseHeaders>(status_line +
                                                                 "\r\nContent-Type: text/html\r\n\r\n");
  head->mime_type = "text/html";
  return head;
}

}  // namespace network
