/*
 * Replays stored response settings onto an HttpResponseDelegate: status first, then the headers in
 * the order they were added, then the body. The chunked variant differs only in its last call, and
 * the delayed one waits before handing over to the basic version. The hung one waits for shutdown
 * and sets a status without content.
 */
#include "net/test/embedded_test_server/http_response.h"

#include "net/test/embedded_test_server/http_request.h"

namespace net::test_server {

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(const HttpRequest&) = default;
HttpRequest::~HttpRequest() = default;

HttpResponse::~HttpResponse() = default;

BasicHttpResponse::BasicHttpResponse() = default;
BasicHttpResponse::~BasicHttpResponse() = default;

void BasicHttpResponse::SendResponse(HttpResponseDelegate& delegate) {
  delegate.SetStatus(code_);
  for (const auto& [name, value] : custom_headers_) delegate.AddHeader(name, value);
  delegate.SetContent(content_, content_type_);
}

ChunkedHttpResponse::ChunkedHttpResponse() = default;
ChunkedHttpResponse::~ChunkedHttpResponse() = default;

void ChunkedHttpResponse::SendResponse(HttpResponseDelegate& delegate) {
  delegate.SetStatus(code_);
  for (const auto& [name, value] : custom_headers_) delegate.AddHeader(name, value);
  delegate.SetChunkedContent(content_type_, chunks_, delay_);
}

DelayedHttpResponse::DelayedHttpResponse(base::TimeDelta delay) : delay_(delay) {}
DelayedHttpResponse::~DelayedHttpResponse() = default;

void DelayedHttpResponse::SendResponse(HttpResponseDelegate& delegate) {
  // The result is ignored, so the full answer also goes out when a shutdown cuts the wait short.
  delegate.WaitForShutdown(delay_);
  BasicHttpResponse::SendResponse(delegate);
}

HungResponse::HungResponse() = default;
HungResponse::~HungResponse() = default;

void HungResponse::SendResponse(HttpResponseDelegate& delegate) {
  // The maximum delta leaves shutdown as the practical end of this wait.
  delegate.WaitForShutdown(base::TimeDelta::Max());
  delegate.SetStatus(HTTP_SERVICE_UNAVAILABLE);
}

}  // namespace net::test_server
