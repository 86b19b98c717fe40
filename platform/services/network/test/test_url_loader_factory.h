// A URL loader factory for unit tests: answers from canned responses and
// keeps the other requests pending until the test answers them.
//
//   network::TestURLLoaderFactory factory;
//   factory.AddResponse("https://api.test/v1", R"({"ok":true})");
//   service.Start(factory.GetSafeWeakWrapper());
//   task_environment.RunUntilIdle();
//
// Responses are delivered asynchronously (posted to the loading sequence).
// Lives on one sequence.
#ifndef SERVICES_NETWORK_TEST_TEST_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_TEST_TEST_URL_LOADER_FACTORY_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "net/http/http_status_code.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/url_loader_factory.h"

namespace network {

class WeakWrapperSharedURLLoaderFactory;

class TestURLLoaderFactory : public mojom::URLLoaderFactory {
 public:
  class TestURLLoader;

  struct PendingRequest {
    PendingRequest();
    PendingRequest(PendingRequest&&);
    PendingRequest& operator=(PendingRequest&&);
    ~PendingRequest();

    ResourceRequest request;
    net::MutableNetworkTrafficAnnotationTag traffic_annotation;
    base::WeakPtr<TestURLLoader> loader;
  };

  using Redirects = std::vector<std::pair<net::RedirectInfo, mojom::URLResponseHeadPtr>>;
  using Interceptor = base::RepeatingCallback<void(const ResourceRequest& request)>;

  enum ResponseMatchFlags : uint32_t {
    kMatchDefault = 0,
    // The request URL only has to start with the given URL.
    kUrlMatchPrefix = 1 << 0,
    // The newest matching pending request is answered.
    kMostRecentMatch = 1 << 1,
  };

  TestURLLoaderFactory();
  TestURLLoaderFactory(const TestURLLoaderFactory&) = delete;
  TestURLLoaderFactory& operator=(const TestURLLoaderFactory&) = delete;
  ~TestURLLoaderFactory() override;

  // Answers every later (and every pending) request for `url`.
  void AddResponse(const GURL& url, mojom::URLResponseHeadPtr head, std::string content,
                   const URLLoaderCompletionStatus& status, Redirects redirects = Redirects());
  void AddResponse(std::string_view url, std::string_view content,
                   net::HttpStatusCode status = net::HTTP_OK);
  // As AddResponse, with the body delivered in the given pieces.
  void AddChunkedResponse(const GURL& url, mojom::URLResponseHeadPtr head,
                          std::vector<std::string> chunks, const URLLoaderCompletionStatus& status);
  void ClearResponses();

  // Runs for every new request, before responses are looked up (it may add
  // one).
  void SetInterceptor(const Interceptor& interceptor);

  // Requests that are waiting and whose loader is still alive.
  int NumPending();
  bool IsPending(std::string_view url, const ResourceRequest** request_out = nullptr);
  std::vector<PendingRequest>* pending_requests() { return &pending_requests_; }
  int total_requests() const { return total_requests_; }

  // Answers the first (or newest) pending request for `url`. Returns false
  // when there is none.
  bool SimulateResponseForPendingRequest(const GURL& url, const URLLoaderCompletionStatus& status,
                                         mojom::URLResponseHeadPtr head, std::string_view content,
                                         ResponseMatchFlags flags = kMatchDefault);
  bool SimulateResponseForPendingRequest(std::string_view url, std::string_view content,
                                         net::HttpStatusCode status = net::HTTP_OK,
                                         ResponseMatchFlags flags = kMatchDefault);
  void SimulateResponseWithoutRemovingFromPendingList(PendingRequest* request,
                                                      mojom::URLResponseHeadPtr head,
                                                      std::string_view content,
                                                      const URLLoaderCompletionStatus& status);

  // A shared factory that forwards here while this factory lives.
  scoped_refptr<SharedURLLoaderFactory> GetSafeWeakWrapper();

  // mojom::URLLoaderFactory:
  std::unique_ptr<URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      URLLoaderClient* client) override;

 private:
  struct Response {
    Response();
    Response(Response&&);
    Response& operator=(Response&&);
    ~Response();

    GURL url;
    Redirects redirects;
    mojom::URLResponseHeadPtr head;
    std::vector<std::string> chunks;
    URLLoaderCompletionStatus status;
  };

  static void Deliver(base::WeakPtr<TestURLLoader> loader, const Response& response);
  const Response* FindResponse(const GURL& url) const;

  std::map<GURL, Response> responses_;
  std::vector<PendingRequest> pending_requests_;
  Interceptor interceptor_;
  int total_requests_ = 0;
  std::vector<scoped_refptr<WeakWrapperSharedURLLoaderFactory>> wrappers_;
};

// The bytes of the request's upload body ("" when it has none).
std::string GetUploadData(const ResourceRequest& request);

// A head with the status line for `code`, "Content-Type: text/html" and no
// other headers.
mojom::URLResponseHeadPtr CreateURLResponseHead(net::HttpStatusCode code);

}  // namespace network

#endif  // SERVICES_NETWORK_TEST_TEST_URL_LOADER_FACTORY_H_
