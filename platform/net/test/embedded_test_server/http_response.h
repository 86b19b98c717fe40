// Responses of the embedded test server.
//
// A request handler returns an HttpResponse; the server calls SendResponse
// on one of its threads with a delegate that writes the answer.
#ifndef NET_TEST_EMBEDDED_TEST_SERVER_HTTP_RESPONSE_H_
#define NET_TEST_EMBEDDED_TEST_SERVER_HTTP_RESPONSE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/time/time.h"
#include "net/http/http_status_code.h"

namespace net::test_server {

// Implemented by the server for one response; called on a server thread.
class HttpResponseDelegate {
 public:
  virtual void SetStatus(int code) = 0;
  virtual void AddHeader(std::string_view name, std::string_view value) = 0;
  virtual void SetContent(std::string content, std::string content_type) = 0;
  // Sends the body in chunked transfer encoding, one write per chunk, with a
  // pause between chunks (so that they reach the client separately).
  virtual void SetChunkedContent(std::string content_type, std::vector<std::string> chunks,
                                 base::TimeDelta delay_between_chunks) = 0;
  // Waits until the server shuts down or `max_wait` passes; true on shut
  // down.
  virtual bool WaitForShutdown(base::TimeDelta max_wait) = 0;

 protected:
  virtual ~HttpResponseDelegate() = default;
};

class HttpResponse {
 public:
  virtual ~HttpResponse();
  virtual void SendResponse(HttpResponseDelegate& delegate) = 0;
};

// A fixed status, headers and body.
class BasicHttpResponse : public HttpResponse {
 public:
  BasicHttpResponse();
  ~BasicHttpResponse() override;

  void set_code(HttpStatusCode code) { code_ = code; }
  void set_code(int code) { code_ = code; }
  void set_content(std::string_view content) { content_ = std::string(content); }
  void set_content_type(std::string_view type) { content_type_ = std::string(type); }
  void AddCustomHeader(std::string_view name, std::string_view value) {
    custom_headers_.emplace_back(std::string(name), std::string(value));
  }

  void SendResponse(HttpResponseDelegate& delegate) override;

 protected:
  int code_ = HTTP_OK;
  std::string content_;
  std::string content_type_ = "text/plain";
  std::vector<std::pair<std::string, std::string>> custom_headers_;
};

// A body sent in separate chunks.
class ChunkedHttpResponse : public BasicHttpResponse {
 public:
  ChunkedHttpResponse();
  ~ChunkedHttpResponse() override;

  void AddChunk(std::string_view chunk) { chunks_.emplace_back(chunk); }
  void set_delay_between_chunks(base::TimeDelta delay) { delay_ = delay; }

  void SendResponse(HttpResponseDelegate& delegate) override;

 private:
  std::vector<std::string> chunks_;
  base::TimeDelta delay_ = base::Milliseconds(50);
};

// Answers after `delay` (or when the server shuts down, whichever is first).
class DelayedHttpResponse : public BasicHttpResponse {
 public:
  explicit DelayedHttpResponse(base::TimeDelta delay);
  ~DelayedHttpResponse() override;

  void SendResponse(HttpResponseDelegate& delegate) override;

 private:
  base::TimeDelta delay_;
};

// Never answers; the connection is closed when the server shuts down.
class HungResponse : public HttpResponse {
 public:
  HungResponse();
  ~HungResponse() override;

  void SendResponse(HttpResponseDelegate& delegate) override;
};

}  // namespace net::test_server

#endif  // NET_TEST_EMBEDDED_TEST_SERVER_HTTP_RESPONSE_H_
