// APIRequestHelper: JSON over HTTP for the product's network services.
//
// A service owns one helper, made with its traffic annotation and a URL
// loader factory, and issues every request through it. Each request gets
// exactly one APIRequestResult on the helper's sequence: the response code,
// the body parsed as JSON (kept only when it is an object or an array), the
// response headers with lower-cased names, the network error and the final
// URL. JSON is never parsed on the helper's sequence.
//
// RequestSSE streams a reply instead: each server-sent-event record
// ("data: {...}" line) is parsed and handed to a data callback as soon as
// it is complete; the completion callback follows once the load has ended
// and every record has been delivered. A record cut by a chunk boundary is
// put back together before it is parsed.
//
// Requests never carry cookies or credentials. Destroying the helper cancels
// every request; no callback runs afterwards.
//
// Lives on one sequence; every callback runs there.
#ifndef COMPONENTS_API_REQUEST_HELPER_API_REQUEST_HELPER_H_
#define COMPONENTS_API_REQUEST_HELPER_API_REQUEST_HELPER_H_

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/values.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/data_decoder/public/cpp/data_decoder.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/gurl.h"

namespace base {
class SequencedTaskRunner;
}

namespace network {
class SharedURLLoaderFactory;
}

namespace api_request_helper {

// The caller's options for one request.
struct APIRequestOptions {
  // Largest body Request() accepts; kNoBodyLimit means no limit of the
  // caller's, and a body still ends at kMaxBodySizeWithoutLimit: a server
  // that never stops sending must not fill the memory.
  static constexpr uint64_t kNoBodyLimit = 4294967295u;
  static constexpr size_t kMaxBodySizeWithoutLimit = 64u << 20;

  // Retry the load once when it fails because the network changed.
  bool auto_retry_on_network_change = false;
  // Use the HTTP cache; when false it is bypassed and not written.
  bool enable_cache = false;
  uint64_t max_body_size = kNoBodyLimit;
  // Time limit of the whole load.
  std::optional<base::TimeDelta> timeout;
  // For URLs an outside party chose: connect to public addresses only, on
  // every hop (a loopback or local-network one fails the request).
  bool public_addresses_only = false;
  // Sent instead of the request's payload text: a body that may hold file
  // ranges, read only while it is sent (large uploads).
  scoped_refptr<network::ResourceRequestBody> upload_body;
};

// What every request callback receives. Movable, not copyable.
class APIRequestResult {
 public:
  APIRequestResult();
  APIRequestResult(int response_code, base::Value value_body,
                   std::map<std::string, std::string> headers, int error_code, GURL final_url);
  APIRequestResult(APIRequestResult&&) noexcept;
  APIRequestResult& operator=(APIRequestResult&&) noexcept;
  APIRequestResult(const APIRequestResult&) = delete;
  APIRequestResult& operator=(const APIRequestResult&) = delete;
  ~APIRequestResult();

  // The HTTP status of the final response; -1 when no headers came.
  int response_code() const { return response_code_; }
  bool Is2XXResponseCode() const { return response_code_ >= 200 && response_code_ <= 299; }
  bool IsResponseCodeValid() const { return response_code_ >= 100 && response_code_ <= 599; }
  // A dictionary or a list, or the none value when there is no usable body.
  const base::Value& value_body() const { return value_body_; }
  base::Value TakeBody() { return std::move(value_body_); }
  // Header names lower-cased; for a repeated name the last line's value.
  const std::map<std::string, std::string>& headers() const { return headers_; }
  // The network error; 0 on success, HTTP error statuses included.
  int error_code() const { return error_code_; }
  const GURL& final_url() const { return final_url_; }

  // The body as compact JSON text; "" when there is none.
  std::string SerializeBodyToString() const;

 private:
  friend class APIRequestHelper;

  int response_code_ = -1;
  base::Value value_body_;
  std::map<std::string, std::string> headers_;
  int error_code_ = 0;
  GURL final_url_;
};

using ValueOrError = data_decoder::DataDecoder::ValueOrError;

class APIRequestHelper {
 public:
  using ResultCallback = base::OnceCallback<void(APIRequestResult)>;
  using DataReceivedCallback = base::RepeatingCallback<void(ValueOrError)>;
  using ResponseStartedCallback =
      base::OnceCallback<void(const std::string& final_url, int64_t content_length)>;
  using ResponseConversionCallback =
      base::OnceCallback<std::optional<std::string>(const std::string& raw_response)>;

 private:
  class URLLoaderHandler;
  using URLLoaderList = std::list<std::unique_ptr<URLLoaderHandler>>;

 public:
  // Identifies one in-flight request until its result is delivered.
  using Ticket = URLLoaderList::iterator;

  APIRequestHelper(const net::NetworkTrafficAnnotationTag& annotation_tag,
                   scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  APIRequestHelper(const APIRequestHelper&) = delete;
  APIRequestHelper& operator=(const APIRequestHelper&) = delete;
  virtual ~APIRequestHelper();

  // Loads `url` with `method` ("" is GET), sending `payload` (when not
  // empty) with `payload_content_type`, and answers once.
  // `conversion_callback` may rewrite the body before it is parsed; when it
  // returns nothing the result carries response code 422 and no body.
  Ticket Request(const std::string& method, const GURL& url, const std::string& payload,
                 const std::string& payload_content_type, ResultCallback callback,
                 const std::map<std::string, std::string>& headers = {},
                 const APIRequestOptions& request_options = {},
                 ResponseConversionCallback conversion_callback = ResponseConversionCallback());

  // Streams the reply. Every record of an event stream reaches
  // `data_received_callback` (a value of any JSON type, or the parse
  // error); a reply that is not an event stream reaches it chunk by chunk
  // as string values. `data_completed_callback` runs once at the end, with
  // a result without body.
  virtual Ticket RequestSSE(const std::string& method, const GURL& url,
                            const std::string& payload, const std::string& payload_content_type,
                            DataReceivedCallback data_received_callback,
                            ResultCallback data_completed_callback,
                            const std::map<std::string, std::string>& headers,
                            const APIRequestOptions& request_options);
  virtual Ticket RequestSSE(const std::string& method, const GURL& url,
                            const std::string& payload, const std::string& payload_content_type,
                            DataReceivedCallback data_received_callback,
                            ResultCallback data_completed_callback,
                            const std::map<std::string, std::string>& headers,
                            const APIRequestOptions& request_options,
                            ResponseStartedCallback response_started_callback);

 private:
  Ticket CreateURLLoaderHandler(const std::string& method, const GURL& url,
                                const std::string& payload, const std::string& payload_content_type,
                                const APIRequestOptions& request_options,
                                const std::map<std::string, std::string>& headers,
                                ResultCallback callback);
  void DeleteAndSendResult(Ticket ticket, ResultCallback callback, APIRequestResult result);

  const net::NetworkTrafficAnnotationTag annotation_tag_;
  URLLoaderList url_loaders_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  // The background sequence of the in-process JSON parse.
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<APIRequestHelper> weak_factory_{this};
};

// Parses `json` as standard JSON away from the calling sequence and answers
// there, with any value (no top-level check).
void SanitizeAndParseJson(const std::string& json,
                          base::OnceCallback<void(ValueOrError)> callback);

}  // namespace api_request_helper

#endif  // COMPONENTS_API_REQUEST_HELPER_API_REQUEST_HELPER_H_
