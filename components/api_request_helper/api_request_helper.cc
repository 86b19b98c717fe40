/*
 * Sends HTTP requests and hands back their JSON, either as one body or record by record from an
 * event stream. Each request has a URLLoaderHandler that owns its loader and sits in the helper's
 * list; its position there is the caller's ticket. Results go through DeleteAndSendResult, which
 * removes the handler before running the caller's callback, so a handler must not touch its
 * members after sending. Parse replies are bound to weak pointers, so dropping a handler or the
 * helper silences them. A stream completes only after the load has ended and its outstanding
 * parses have been answered.
 */
#include "components/api_request_helper/api_request_helper.h"

#include <utility>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/debug/dump_without_crashing.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/trace_event/trace_event.h"
#include "components/api_request_helper/features.h"
#include "net/base/load_flags.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/simple_url_loader_stream_consumer.h"

namespace api_request_helper {
namespace {

constexpr char kEventStreamMimeType[] = "text/event-stream";
// The brace is part of the prefix, so only JSON objects count as records; a line such as "data:
// [DONE]" is skipped.
constexpr char kSSEDataPrefix[] = "data: {";
// The characters of "data: {" without the terminating null: 5 + 1 + 1. Has to change together with
// the prefix.
constexpr size_t kSSEDataPrefixLength = 7;
constexpr char kTrailingCommaPrefix[] = "trailing comma";
// An event-stream line that is still incomplete after this much text is
// dropped: no record of ours comes near it, and it must not grow without
// bound.
constexpr size_t kMaxPendingSSELine = 32 * 1024 * 1024;

constexpr char kTraceCategory[] = "zelko";

constexpr char kProcessResultHistogram[] = "Zelko.APIRequestHelper.ProcessResultOnUI";
constexpr char kDataReceivedNoSSEHistogram[] = "Zelko.APIRequestHelper.OnDataReceivedNoSSE";
constexpr char kParseSSEHistogram[] = "Zelko.APIRequestHelper.ParseSSECallback";

// Times go into 50 buckets between 1 ms and 3 minutes. Needs nothing but the start time, so it can
// be called after a handler is destroyed.
void RecordTiming(const char* histogram, base::TimeTicks start) {
  base::UmaHistogramCustomTimes(histogram, base::TimeTicks::Now() - start, base::Milliseconds(1),
                                base::Minutes(3), 50);
}

// Sequenced, so texts posted to one runner are parsed in the order they were posted. Parses that
// have not started at shutdown are skipped and do not hold it up.
scoped_refptr<base::SequencedTaskRunner> CreateParseTaskRunner() {
  return base::ThreadPool::CreateSequencedTaskRunner(
      {base::TaskPriority::USER_VISIBLE, base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN});
}

// Strict JSON; the error is the reader's message without its position.
ValueOrError ParseJsonStrict(const std::string& json) {
  // JSON_PARSE_RFC switches off the reader's extensions, so "[1,]" is an error and not a list of
  // one.
  base::JSONReader::Result result =
      base::JSONReader::ReadAndReturnValueWithError(json, base::JSON_PARSE_RFC);
  if (!result.has_value()) return base::unexpected(std::move(result.error().message));
  return std::move(*result);
}

// sizeof counts the terminating null, hence the - 1: the first 14 characters are compared, and a
// shorter message cannot match.
bool StartsWithTrailingComma(const std::string& error) {
  // The reader capitalises its messages; the test is on the words.
  return error.size() >= sizeof(kTrailingCommaPrefix) - 1 &&
         base::EqualsCaseInsensitiveASCII(
             std::string_view(error).substr(0, sizeof(kTrailingCommaPrefix) - 1),
             kTrailingCommaPrefix);
}

}  // namespace

// One in-flight request.
class APIRequestHelper::URLLoaderHandler : public network::SimpleURLLoaderStreamConsumer {
 public:
  URLLoaderHandler(std::unique_ptr<network::SimpleURLLoader> loader,
                   scoped_refptr<base::SequencedTaskRunner> task_runner)
      : loader_(std::move(loader)), task_runner_(std::move(task_runner)) {}
  URLLoaderHandler(const URLLoaderHandler&) = delete;
  URLLoaderHandler& operator=(const URLLoaderHandler&) = delete;
  ~URLLoaderHandler() override = default;

  network::SimpleURLLoader* loader() { return loader_.get(); }
  base::WeakPtr<URLLoaderHandler> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  void set_result_callback(ResultCallback callback) { result_callback_ = std::move(callback); }
  void set_data_received_callback(DataReceivedCallback callback) {
    data_received_callback_ = std::move(callback);
  }
  void set_response_started_callback(ResponseStartedCallback callback) {
    response_started_callback_ = std::move(callback);
  }

  void OnResponseStarted(const GURL& final_url, const network::mojom::URLResponseHead& head) {
    // Decides how OnDataReceived treats the body, so it has to be known before the first chunk.
    // The server's MIME type counts, not the method the caller used: RequestSSE may well receive a
    // plain body.
    if (head.mime_type == kEventStreamMimeType) request_is_sse_ = true;
    if (response_started_callback_) {
      // Running the callback uses it up, so the caller hears of the start at most once.
      std::move(response_started_callback_).Run(final_url.spec(), head.content_length);
    }
  }

  // The end of Request().
  void OnResponse(ResponseConversionCallback conversion_callback,
                  std::optional<std::string> body) {
    VLOG(1) << "[[" << "OnResponse" << "]]" << " Response received\n";
    // Status, headers and final URL are collected first, so the caller gets them whatever becomes
    // of the body.
    APIRequestResult result = MakeURLLoaderResult();
    // Nothing was delivered, so there is nothing to parse; the net error in the result tells why.
    if (!body) {
      SendResult(std::move(result));
      return;
    }
    if (conversion_callback) {
      std::optional<std::string> converted = std::move(conversion_callback).Run(*body);
      // The converter refused the text. The caller then sees 422 in place of the server's status,
      // even after a 200, while headers and net error stay as they were.
      if (!converted) {
        result.response_code_ = 422;
        SendResult(std::move(result));
        return;
      }
      body = std::move(converted);
    }
    // The result travels inside the reply. If the handler is dropped during the parse, both vanish
    // and the caller's callback is not run.
    ParseJsonImpl(std::move(*body),
                  base::BindOnce(&URLLoaderHandler::OnParseJsonResponse, GetWeakPtr(),
                                 std::move(result)));
  }

  // network::SimpleURLLoaderStreamConsumer:
  void OnDataReceived(std::string_view chunk, base::OnceClosure resume) override {
    if (!request_is_sse_) {
      TRACE_EVENT0(kTraceCategory, "APIRequestHelper_OnDataReceivedNoSSE");
      const base::TimeTicks start = base::TimeTicks::Now();
      // Plain bodies are passed on unparsed, one string per chunk, cut wherever the network cut
      // them.
      data_received_callback_.Run(base::Value(chunk));
      RecordTiming(kDataReceivedNoSSEHistogram, start);
      // `this` may be gone; `resume` does nothing then.
      std::move(resume).Run();
      return;
    }
    ParseSSELines(chunk, /*end_of_stream=*/false);
    // Resumes without waiting for the parses just started, so more text can arrive while earlier
    // records are still being decoded.
    std::move(resume).Run();
  }

  // `success` is not needed: MakeURLLoaderResult reads the net error from the loader. The leftover
  // line is handled before completion is judged, so that its record is counted and waited for.
  void OnComplete(bool success) override {
    VLOG(1) << "[[" << "OnComplete" << "]]" << " Response completed\n";
    // A last line without its line feed is still a record.
    if (request_is_sse_ && !pending_sse_line_.empty()) ParseSSELines({}, /*end_of_stream=*/true);
    request_completed_ = true;
    MaybeRunCompletion();
  }

  // The body starts over on a retry, so half a line from the broken attempt must not be joined to
  // the new text. Records already sent to the parser are still delivered.
  void OnRetry(base::OnceClosure start_retry) override {
    pending_sse_line_.clear();
    discarding_sse_line_ = false;
    std::move(start_retry).Run();
  }

 private:
  void SendResult(APIRequestResult result) {
    // Moved out first: running it destroys this handler.
    ResultCallback callback = std::move(result_callback_);
    std::move(callback).Run(std::move(result));
  }

  APIRequestResult MakeURLLoaderResult() {
    // Moves the loader out, and it is destroyed on return, so this may run only once per handler.
    // `head` points into the loader and must not outlive this call.
    std::unique_ptr<network::SimpleURLLoader> loader = std::move(loader_);
    APIRequestResult result;
    result.error_code_ = loader->NetError();
    result.final_url_ = loader->GetFinalURL();
    const network::mojom::URLResponseHead* head = loader->ResponseInfo();
    // Without response headers, as when the connection failed, the result keeps its default
    // response code and an empty header map.
    if (head && head->headers) {
      result.response_code_ = head->headers->response_code();
      size_t iter = 0;
      std::string name;
      std::string value;
      while (head->headers->EnumerateHeaderLines(&iter, &name, &value)) {
        // Lowercase names let callers look a header up by one spelling. A name sent on several
        // lines keeps the value of the last one.
        result.headers_[base::ToLowerASCII(name)] = value;
      }
    }
    return result;
  }

  // Parses on the thread pool or through a DataDecoder, depending on the feature. Either way the
  // reply arrives later with a value or an error text.
  void ParseJsonImpl(std::string json, base::OnceCallback<void(ValueOrError)> reply) {
    if (base::FeatureList::IsEnabled(features::kUseZelkoJSONSanitizer)) {
      task_runner_->PostTaskAndReplyWithResult(
          FROM_HERE, base::BindOnce(&ParseJsonStrict, std::move(json)), std::move(reply));
      return;
    }
    // Created at the first parse and kept, so the records of one stream share a decoder.
    if (!data_decoder_) {
      VLOG(1) << "Creating DataDecoder for APIRequestHelper";
      data_decoder_ = std::make_unique<data_decoder::DataDecoder>();
    }
    data_decoder_->ParseJson(json, std::move(reply));
  }

  // Sends the result whether or not the body could be used. A body that fails to parse leaves the
  // value unset but keeps the HTTP status, so callers have to check both.
  void OnParseJsonResponse(APIRequestResult result, ValueOrError outcome) {
    TRACE_EVENT1(kTraceCategory, "APIRequestHelper_ProcessResultOnUI", "url",
                 result.final_url().spec());
    const base::TimeTicks start = base::TimeTicks::Now();
    if (outcome.has_value()) {
      // Only objects and lists are passed on. A body of 5 or "ok" is valid JSON, yet the caller
      // gets no value for it.
      if (outcome->is_dict() || outcome->is_list()) {
        VLOG(2) << "Response validation successful";
        result.value_body_ = std::move(*outcome);
      } else {
        VLOG(1) << "Response validation error: Invalid top-level type";
      }
    } else {
      VLOG(1) << "Response validation error:" << outcome.error();
      if (StartsWithTrailingComma(outcome.error())) {
        // Static, so each key is allocated at the first such error and reused by later ones.
        static base::debug::CrashKeyString* const url_key = base::debug::AllocateCrashKeyString(
            "api_request_helper-url", base::debug::CrashKeySize::Size256);
        static base::debug::CrashKeyString* const error_key = base::debug::AllocateCrashKeyString(
            "api_request_helper-error", base::debug::CrashKeySize::Size1024);
        // The scoped strings set the keys for the dump below and clear them at the end of this
        // block.
        base::debug::ScopedCrashKeyString url(url_key, result.final_url().spec().substr(0, 127));
        base::debug::ScopedCrashKeyString error(error_key, outcome.error().substr(0, 1023));
        // At most one report a day from this place, however many bodies fail this way.
        base::debug::DumpWithoutCrashing(FROM_HERE, base::Days(1));
      }
    }
    SendResult(std::move(result));
    // `this` is gone; the time includes the caller's callback.
    RecordTiming(kProcessResultHistogram, start);
  }

  // Splits event-stream text into lines, keeping an unfinished last line
  // for the next chunk, and parses every "data: {" record. Each byte is
  // looked at once: the unfinished line only grows. A line longer than the
  // cap is dropped whole, up to its end in whatever later chunk it comes.
  void ParseSSELines(std::string_view chunk, bool end_of_stream) {
    std::vector<std::string> records;
    while (!chunk.empty()) {
      const size_t end = chunk.find_first_of("\r\n");
      // Without a line end in the chunk, `end` is npos and the piece is all that remains.
      const std::string_view piece = chunk.substr(0, end);
      // Checked before appending, so the kept line cannot exceed the cap; a line of exactly the
      // cap is still accepted.
      if (!discarding_sse_line_ && pending_sse_line_.size() + piece.size() > kMaxPendingSSELine) {
        LOG(WARNING) << "Dropping an over-long event-stream line";
        pending_sse_line_.clear();
        discarding_sse_line_ = true;
      }
      if (!discarding_sse_line_) {
        pending_sse_line_.append(piece);
      }
      if (end == std::string_view::npos) {
        break;  // The line goes on in the next chunk.
      }
      // Either character ends a line. In "data: {}\r\n" the \r completes the record, and the \n
      // then ends an empty line, which is skipped, as are the blank lines between events.
      if (!discarding_sse_line_ && !pending_sse_line_.empty()) {
        records.push_back(std::move(pending_sse_line_));
      }
      // Also brings the string back to a known empty state after the move above.
      pending_sse_line_.clear();
      discarding_sse_line_ = false;
      chunk.remove_prefix(end + 1);
    }
    // No line end will follow, so whatever was kept counts as a full line.
    if (end_of_stream) {
      if (!discarding_sse_line_ && !pending_sse_line_.empty()) {
        records.push_back(std::move(pending_sse_line_));
      }
      pending_sse_line_.clear();
      discarding_sse_line_ = false;
    }
    std::erase_if(records, [](const std::string& line) {
      // Lines of other kinds, such as "event: x", end here, as does a line shorter than the
      // prefix, which compares unequal.
      if (line.compare(0, kSSEDataPrefixLength, kSSEDataPrefix) == 0) return false;
      VLOG(1) << "Data did not start with SSE prefix";
      return true;
    });
    // The whole batch is counted before its first parse starts, so the count cannot reach zero
    // while records of it are still to be sent off.
    decoding_operations_in_progress_ += static_cast<int>(records.size());
    // Cutting at 7 - 1 = 6 keeps the brace: data: {"a":1} becomes {"a":1}.
    for (std::string& record : records) {
      // The JSON text starts at the opening brace.
      ParseJsonImpl(record.substr(kSSEDataPrefixLength - 1),
                    base::BindOnce(&URLLoaderHandler::ParseSSECallback, GetWeakPtr()));
    }
  }

  // A record that does not parse reaches the caller as an error; the stream goes on after it.
  void ParseSSECallback(ValueOrError outcome) {
    TRACE_EVENT0(kTraceCategory, "APIRequestHelper_ParseSSECallback");
    const base::TimeTicks start = base::TimeTicks::Now();
    --decoding_operations_in_progress_;
    // The caller may cancel the request inside its callback, which destroys this handler. The weak
    // pointer shows whether members may still be used; the timing below needs only locals.
    auto weak = GetWeakPtr();
    data_received_callback_.Run(std::move(outcome));
    if (weak) MaybeRunCompletion();
    RecordTiming(kParseSSEHistogram, start);
  }

  // Called at the end of the load and after each parsed record; whichever comes last sends the
  // result. With two records outstanding at the end of the load, the count goes 2, 1, 0 and the
  // second reply completes the request.
  void MaybeRunCompletion() {
    if (!request_completed_) return;
    if (decoding_operations_in_progress_ > 0) {
      VLOG(3) << "Did not run URLLoaderHandler completion handler, still have "
              << decoding_operations_in_progress_
              << " decoding operations in progress, waiting for them to" << " complete...";
      return;
    }
    // An empty callback means the result has been sent. The loader is gone by then too, and
    // MakeURLLoaderResult would dereference null.
    if (!result_callback_) return;
    SendResult(MakeURLLoaderResult());
  }

  // Null once MakeURLLoaderResult has run.
  std::unique_ptr<network::SimpleURLLoader> loader_;
  DataReceivedCallback data_received_callback_;
  ResponseStartedCallback response_started_callback_;
  ResultCallback result_callback_;
  bool request_is_sse_ = false;
  std::unique_ptr<data_decoder::DataDecoder> data_decoder_;
  // Records handed to the parser and not yet answered; ParseSSELines adds, ParseSSECallback
  // subtracts.
  int decoding_operations_in_progress_ = 0;
  bool request_completed_ = false;
  // The current line so far, without its line end; kept between chunks.
  std::string pending_sse_line_;
  // Inside a line that was too long to keep: skip to its end.
  bool discarding_sse_line_ = false;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  // Declared last, so weak pointers are invalidated before the other members are destroyed.
  base::WeakPtrFactory<URLLoaderHandler> weak_factory_{this};
};

APIRequestResult::APIRequestResult() = default;
APIRequestResult::APIRequestResult(int response_code, base::Value value_body,
                                   std::map<std::string, std::string> headers, int error_code,
                                   GURL final_url)
    : response_code_(response_code),
      value_body_(std::move(value_body)),
      headers_(std::move(headers)),
      error_code_(error_code),
      final_url_(std::move(final_url)) {}
APIRequestResult::APIRequestResult(APIRequestResult&&) noexcept = default;
APIRequestResult& APIRequestResult::operator=(APIRequestResult&&) noexcept = default;
APIRequestResult::~APIRequestResult() = default;

// A result without a value gives an empty string, not "null". Values nested deeper than 200 levels
// are not written.
std::string APIRequestResult::SerializeBodyToString() const {
  std::string json;
  if (value_body_.is_none()) return json;
  if (!base::JSONWriter::Write(value_body_, &json, 200)) {
    VLOG(1) << "Response validation error: Encoding error";
  }
  return json;
}

APIRequestHelper::APIRequestHelper(const net::NetworkTrafficAnnotationTag& annotation_tag,
                                   scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : annotation_tag_(annotation_tag),
      url_loader_factory_(std::move(url_loader_factory)),
      task_runner_(CreateParseTaskRunner()) {}

APIRequestHelper::~APIRequestHelper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Pending deliveries stop first; then every handler (and its load) goes.
  weak_factory_.InvalidateWeakPtrs();
  task_runner_.reset();
  url_loader_factory_.reset();
  url_loaders_.clear();
}

// Prepares a request without starting it; the caller has to start the download on the returned
// ticket. The result callback carries the ticket, so the handler must be in the list before that
// callback can be bound, and the ticket has to stay valid while other requests come and go.
APIRequestHelper::Ticket APIRequestHelper::CreateURLLoaderHandler(
    const std::string& method, const GURL& url, const std::string& payload,
    const std::string& payload_content_type, const APIRequestOptions& request_options,
    const std::map<std::string, std::string>& headers, ResultCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The request; an empty method leaves GET.
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  if (!method.empty()) request->method = method;
  // 2. No cookies stored; the cache only when asked for.
  request->load_flags = net::LOAD_DO_NOT_SAVE_COOKIES;
  // Unless caching is enabled, the response is neither read from the cache nor written to it.
  if (!request_options.enable_cache) {
    request->load_flags |= net::LOAD_BYPASS_CACHE | net::LOAD_DISABLE_CACHE;
  }
  // 3. Neither cookies nor HTTP authentication are sent.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  if (request_options.public_addresses_only) {
    request->address_space_policy = network::ResourceRequest::AddressSpacePolicy::kPublicOnly;
  }
  // 4. The caller's headers, in the map's order.
  for (const auto& [name, value] : headers) {
    // A malformed name or value costs only that header; the request still goes out.
    if (!request->headers.SetHeader(name, value)) {
      LOG(ERROR) << "Dropping an invalid request header for " << url.host();
    }
  }
  // 5.-8. The loader.
  auto loader = network::SimpleURLLoader::Create(std::move(request), annotation_tag_);
  // An upload body takes precedence and the payload is then ignored. With neither, no body is
  // attached, whatever the content type says.
  if (request_options.upload_body) {
    loader->AttachRequestBodyForUpload(request_options.upload_body, payload_content_type);
  } else if (!payload.empty()) {
    loader->AttachStringForUpload(payload, payload_content_type);
  }
  // At most one retry, and only after a network change.
  loader->SetRetryOptions(1, request_options.auto_retry_on_network_change
                                 ? network::SimpleURLLoader::RETRY_ON_NETWORK_CHANGE
                                 : network::SimpleURLLoader::RETRY_NEVER);
  // Without this, a status such as 404 would arrive as a failure without a body. With it, the
  // error body is parsed like any other.
  loader->SetAllowHttpErrorResults(true);
  // 9.-10. The handler, told when the response starts.
  auto handler = std::make_unique<URLLoaderHandler>(std::move(loader), task_runner_);
  handler->loader()->SetOnResponseStartedCallback(
      base::BindOnce(&URLLoaderHandler::OnResponseStarted, handler->GetWeakPtr()));
  // 11.-12. Its place in the list is the ticket.
  Ticket ticket = url_loaders_.insert(url_loaders_.begin(), std::move(handler));
  (*ticket)->set_result_callback(base::BindOnce(&APIRequestHelper::DeleteAndSendResult,
                                                weak_factory_.GetWeakPtr(), ticket,
                                                std::move(callback)));
  // 13. The time limit.
  if (request_options.timeout) (*ticket)->loader()->SetTimeoutDuration(*request_options.timeout);
  return ticket;
}

APIRequestHelper::Ticket APIRequestHelper::Request(
    const std::string& method, const GURL& url, const std::string& payload,
    const std::string& payload_content_type, ResultCallback callback,
    const std::map<std::string, std::string>& headers, const APIRequestOptions& request_options,
    ResponseConversionCallback conversion_callback) {
  Ticket ticket = CreateURLLoaderHandler(method, url, payload, payload_content_type,
                                         request_options, headers, std::move(callback));
  URLLoaderHandler* handler = ticket->get();
  auto on_response = base::BindOnce(&URLLoaderHandler::OnResponse, handler->GetWeakPtr(),
                                    std::move(conversion_callback));
  // The body is gathered in memory before OnResponse runs; one over the limit ends the load with
  // an error. kNoBodyLimit is a marker and not a size, so a fixed ceiling is passed instead.
  handler->loader()->DownloadToString(
      url_loader_factory_.get(), std::move(on_response),
      request_options.max_body_size == APIRequestOptions::kNoBodyLimit
          ? APIRequestOptions::kMaxBodySizeWithoutLimit
          : static_cast<size_t>(request_options.max_body_size));
  return ticket;
}

APIRequestHelper::Ticket APIRequestHelper::RequestSSE(
    const std::string& method, const GURL& url, const std::string& payload,
    const std::string& payload_content_type, DataReceivedCallback data_received_callback,
    ResultCallback data_completed_callback, const std::map<std::string, std::string>& headers,
    const APIRequestOptions& request_options) {
  // The empty callback is skipped when the response starts.
  return RequestSSE(method, url, payload, payload_content_type, std::move(data_received_callback),
                    std::move(data_completed_callback), headers, request_options,
                    ResponseStartedCallback());
}

APIRequestHelper::Ticket APIRequestHelper::RequestSSE(
    const std::string& method, const GURL& url, const std::string& payload,
    const std::string& payload_content_type, DataReceivedCallback data_received_callback,
    ResultCallback data_completed_callback, const std::map<std::string, std::string>& headers,
    const APIRequestOptions& request_options, ResponseStartedCallback response_started_callback) {
  Ticket ticket = CreateURLLoaderHandler(method, url, payload, payload_content_type,
                                         request_options, headers,
                                         std::move(data_completed_callback));
  URLLoaderHandler* handler = ticket->get();
  // Both callbacks have to be in place before the download starts, since OnDataReceived runs the
  // data callback without testing it.
  handler->set_data_received_callback(std::move(data_received_callback));
  handler->set_response_started_callback(std::move(response_started_callback));
  // The loader gets a plain pointer to its consumer; the handler owns the loader, so it lives at
  // least as long. max_body_size is not applied to streams.
  handler->loader()->DownloadAsStream(url_loader_factory_.get(), handler);
  return ticket;
}

void APIRequestHelper::DeleteAndSendResult(Ticket ticket, ResultCallback callback,
                                           APIRequestResult result) {
  // Destroys the handler first, so the ticket is invalid once the caller's callback runs. Callback
  // and result are held by value and the helper is not used afterwards, so the callback may start
  // a new request or destroy the helper.
  url_loaders_.erase(ticket);
  std::move(callback).Run(std::move(result));
}

void SanitizeAndParseJson(const std::string& json,
                          base::OnceCallback<void(ValueOrError)> callback) {
  if (base::FeatureList::IsEnabled(features::kUseZelkoJSONSanitizer)) {
    // Each call gets its own runner, so the replies to two calls may come in either order. The
    // text is copied into the task and need not outlive the call.
    CreateParseTaskRunner()->PostTaskAndReplyWithResult(
        FROM_HERE, base::BindOnce(&ParseJsonStrict, json), std::move(callback));
    return;
  }
  data_decoder::DataDecoder::ParseJsonIsolated(json, std::move(callback));
}

}  // namespace api_request_helper
