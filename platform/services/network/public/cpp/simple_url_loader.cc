/*
 * Runs one request through a URLLoaderFactory and turns the loader's events into one result for
 * the caller. A Download call records the mode and the receiver, then Start creates the network
 * loader with this object as its client. Events gather state until Finish ends the load once, or
 * Retry wipes that state and begins another attempt. In stream mode both data and completion pass
 * through DeliverStream, which waits for the consumer between chunks. Caller code may destroy the
 * loader, so code that goes on after a callback checks a weak pointer first.
 */
#include "services/network/public/cpp/simple_url_loader.h"

#include <deque>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader_stream_consumer.h"
#include "services/network/public/cpp/url_loader_factory.h"
#include "url/gurl.h"

namespace network {
namespace {

// Chunks queued for a stream consumer before the network is asked to pause.
constexpr size_t kMaxQueuedStreamChunks = 4;

class SimpleURLLoaderImpl : public SimpleURLLoader, public URLLoaderClient {
 public:
  SimpleURLLoaderImpl(std::unique_ptr<ResourceRequest> request,
                      const net::NetworkTrafficAnnotationTag& annotation)
      : request_(std::move(request)), annotation_(annotation) {
    final_url_ = request_->url;
  }

  ~SimpleURLLoaderImpl() override { DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_); }

  // SimpleURLLoader:
  void DownloadToString(mojom::URLLoaderFactory* factory, BodyAsStringCallback callback,
                        size_t max_body_size) override {
    mode_ = Mode::kString;
    body_callback_ = std::move(callback);
    max_body_size_ = max_body_size;
    Start(factory);
  }

  void DownloadToStringOfUnboundedSizeUntilCrashAndDie(mojom::URLLoaderFactory* factory,
                                                       BodyAsStringCallback callback) override {
    mode_ = Mode::kString;
    body_callback_ = std::move(callback);
    // No size_t exceeds SIZE_MAX, so the check in OnReceiveData never ends this load.
    max_body_size_ = SIZE_MAX;
    Start(factory);
  }

  void DownloadHeadersOnly(mojom::URLLoaderFactory* factory,
                           HeadersOnlyCallback callback) override {
    mode_ = Mode::kHeadersOnly;
    headers_callback_ = std::move(callback);
    Start(factory);
  }

  void DownloadAsStream(mojom::URLLoaderFactory* factory,
                        SimpleURLLoaderStreamConsumer* consumer) override {
    mode_ = Mode::kStream;
    consumer_ = consumer;
    Start(factory);
  }

  void SetOnRedirectCallback(const OnRedirectCallback& callback) override {
    on_redirect_callback_ = callback;
  }
  void SetOnResponseStartedCallback(OnResponseStartedCallback callback) override {
    on_response_started_callback_ = std::move(callback);
  }
  void SetOnDownloadProgressCallback(DownloadProgressCallback callback) override {
    progress_callback_ = std::move(callback);
  }
  void SetAllowPartialResults(bool allow) override { allow_partial_results_ = allow; }
  void SetAllowHttpErrorResults(bool allow) override { allow_http_error_results_ = allow; }

  void AttachStringForUpload(const std::string& upload_data,
                             const std::string& upload_content_type) override {
    // The body is stored in request_, which StartRequest passes on for each attempt, so a retry
    // uploads it again.
    request_->request_body = ResourceRequestBody::CreateFromBytes(upload_data);
    if (!upload_content_type.empty()) {
      request_->headers.SetHeader(net::HttpRequestHeaders::kContentType, upload_content_type);
    }
  }
  void AttachStringForUpload(const std::string& upload_data) override {
    request_->request_body = ResourceRequestBody::CreateFromBytes(upload_data);
  }
  void AttachRequestBodyForUpload(scoped_refptr<ResourceRequestBody> body,
                                  const std::string& upload_content_type) override {
    request_->request_body = std::move(body);
    // An empty type leaves any Content-Type already in the request headers as it was.
    if (!upload_content_type.empty()) {
      request_->headers.SetHeader(net::HttpRequestHeaders::kContentType, upload_content_type);
    }
  }

  void SetRetryOptions(int max_retries, int retry_mode) override {
    // A negative count becomes 0, which means a single attempt. The mode is a set of bits:
    // RETRY_ON_5XX with RETRY_ON_NETWORK_CHANGE is 0x5.
    max_retries_ = max_retries < 0 ? 0 : max_retries;
    retry_mode_ = retry_mode;
  }
  void SetTimeoutDuration(base::TimeDelta timeout) override { timeout_ = timeout; }

  int NetError() const override { return net_error_; }
  const mojom::URLResponseHead* ResponseInfo() const override { return response_info_.get(); }
  std::optional<URLLoaderCompletionStatus> CompletionStatus() const override {
    return completion_status_;
  }
  const GURL& GetFinalURL() const override { return final_url_; }
  bool LoadedFromCache() const override {
    return response_info_ && response_info_->was_fetched_via_cache;
  }
  // Counts the current attempt only, and includes the piece that broke the limit: 11 bytes in one
  // piece against a limit of 10 report 11.
  int64_t GetContentSize() const override { return static_cast<int64_t>(body_size_); }
  int GetNumRetries() const override { return num_retries_; }

  // URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         mojom::URLResponseHeadPtr head) override {
    // Copied before final_url_ moves on, so the callback can report both ends of the redirect.
    const GURL url_before = final_url_;
    final_url_ = redirect_info.new_url;
    if (on_redirect_callback_) {
      auto weak = weak_factory_.GetWeakPtr();
      on_redirect_callback_.Run(url_before, redirect_info, *head);
      if (!weak) return;
    }
  }

  void OnReceiveResponse(mojom::URLResponseHeadPtr head) override {
    response_info_ = std::move(head);
    // A head without HTTP headers counts as 200 and so passes the status checks below.
    const int code = response_info_->headers ? response_info_->headers->response_code() : 200;
    // Checked before the response callback, so a 5xx that will be retried is never announced. With
    // max_retries_ at 2, the third 503 finds num_retries_ at 2 and goes on as an ordinary
    // response.
    if (code / 100 == 5 && (retry_mode_ & RETRY_ON_5XX) && num_retries_ < max_retries_) {
      Retry();
      return;
    }
    // Runs ahead of the status check, so a 404 is announced here even when it then fails the load.
    if (on_response_started_callback_) {
      auto weak = weak_factory_.GetWeakPtr();
      std::move(on_response_started_callback_).Run(final_url_, *response_info_);
      if (!weak) return;
    }
    if (!allow_http_error_results_ && code / 100 != 2) {
      Finish(net::ERR_HTTP_RESPONSE_CODE_FAILURE);
      return;
    }
    // The head is all this mode needs; Finish drops the network loader before the body is read.
    if (mode_ == Mode::kHeadersOnly) Finish(net::OK);
  }

  void OnReceiveData(std::string_view data) override {
    if (finished_) return;
    body_size_ += data.size();
    if (mode_ == Mode::kString) {
      // The size is added before the test and the test is strict, so a body of exactly
      // max_body_size_ bytes is accepted. The piece that goes over is not appended.
      if (body_size_ > max_body_size_) {
        Finish(net::ERR_INSUFFICIENT_RESOURCES);
        return;
      }
      body_.append(data);
    }
    if (progress_callback_) {
      auto weak = weak_factory_.GetWeakPtr();
      progress_callback_.Run(body_size_);
      if (!weak) return;
    }
    if (mode_ == Mode::kStream) {
      stream_chunks_.emplace_back(data);
      // Suppose the consumer holds on to the first of five chunks. The other four queue up, and
      // the fifth arrival brings the queue to 4 and pauses the network. The flag prevents a second
      // pause call while more chunks come in.
      if (stream_chunks_.size() >= kMaxQueuedStreamChunks && url_loader_ && !source_paused_) {
        source_paused_ = true;
        url_loader_->PauseReadingBodyFromNet();
      }
      DeliverStream();
    }
  }

  void OnComplete(const URLLoaderCompletionStatus& status) override {
    // Leaves completion_status_ untouched when the loader has already ended the load itself, for
    // instance on a timeout.
    if (finished_) return;
    completion_status_ = status;
    const int error = status.error_code;
    // Each failure needs its own bit: with RETRY_ON_NETWORK_CHANGE alone, ERR_NAME_NOT_RESOLVED is
    // final. A retriable error can also come in the middle of a body, which Retry then discards.
    const bool retriable =
        ((retry_mode_ & RETRY_ON_NETWORK_CHANGE) && error == net::ERR_NETWORK_CHANGED) ||
        ((retry_mode_ & RETRY_ON_NAME_NOT_RESOLVED) && error == net::ERR_NAME_NOT_RESOLVED);
    if (retriable && num_retries_ < max_retries_) {
      Retry();
      return;
    }
    // Success without a head would leave the caller no response to look at, so it is reported as a
    // failure.
    if (error == net::OK && !response_info_) {
      Finish(net::ERR_EMPTY_RESPONSE);
      return;
    }
    Finish(error);
  }

 private:
  enum class Mode { kNone, kString, kHeadersOnly, kStream };

  void Start(mojom::URLLoaderFactory* factory) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    CHECK(!started_) << "a SimpleURLLoader is started once";
    started_ = true;
    factory_ = factory;
    // The timer is set once here and not in StartRequest, so all attempts and the waits between
    // them share one time budget.
    if (timeout_.is_positive()) {
      base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
          FROM_HERE, base::BindOnce(&SimpleURLLoaderImpl::OnTimeout, weak_factory_.GetWeakPtr()),
          timeout_);
    }
    StartRequest();
  }

  void StartRequest() {
    // The timeout can end the load while a retry is still waiting to start; the retry must not
    // open a new request then.
    if (finished_) return;
    // A redirect in the attempt before may have moved final_url_, so each attempt goes back to the
    // requested URL.
    final_url_ = request_->url;
    url_loader_ = factory_->CreateLoaderAndStart(
        *request_, net::MutableNetworkTrafficAnnotationTag(annotation_), this);
  }

  // Clears everything the failed attempt left behind, so size limit, head and queue start afresh.
  // Called from within the network loader's own call to its client, so that loader must cope with
  // being destroyed there.
  void Retry() {
    ++num_retries_;
    url_loader_.reset();
    response_info_.reset();
    completion_status_.reset();
    body_.clear();
    body_size_ = 0;
    stream_chunks_.clear();
    source_paused_ = false;
    // A new attempt gets a new generation so resume closures of the old one
    // do nothing.
    ++stream_generation_;
    waiting_for_resume_ = false;
    if (mode_ == Mode::kStream) {
      // The consumer decides when the next attempt starts, and may destroy this object in the
      // call, so nothing follows it.
      consumer_->OnRetry(base::BindOnce(&SimpleURLLoaderImpl::StartRetry,
                                        weak_factory_.GetWeakPtr(), stream_generation_));
      return;
    }
    // Posted, so that the failing load's call stack unwinds first.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&SimpleURLLoaderImpl::StartRetry, weak_factory_.GetWeakPtr(),
                                  stream_generation_));
  }

  void StartRetry(int generation) {
    // A start closure from an earlier attempt carries an old number and is dropped.
    if (generation != stream_generation_) return;
    StartRequest();
  }

  // Goes straight to Finish, so a timeout is never retried. The timer is not cancelled after a
  // normal end; Finish then ignores it.
  void OnTimeout() { Finish(net::ERR_TIMED_OUT); }

  // The single end of every load. The first call wins and later ones return at once, which keeps
  // the OnceCallbacks from running twice.
  void Finish(int error) {
    if (finished_) return;
    finished_ = true;
    net_error_ = error;
    // Cancels the load; nothing more arrives from it.
    url_loader_.reset();
    switch (mode_) {
      case Mode::kString: {
        std::optional<std::string> body;
        // Partial results need a head, so a failure before any response yields no body, and a body
        // over the limit is withheld as well. If the connection breaks after 3 bytes, those 3
        // bytes are handed over while NetError() keeps the failure.
        if (error == net::OK || (allow_partial_results_ && error != net::ERR_INSUFFICIENT_RESOURCES &&
                                 response_info_)) {
          body = std::move(body_);
        }
        std::move(body_callback_).Run(std::move(body));
        return;  // `this` may be gone.
      }
      case Mode::kHeadersOnly: {
        scoped_refptr<net::HttpResponseHeaders> headers;
        if (error == net::OK && response_info_) headers = response_info_->headers;
        std::move(headers_callback_).Run(std::move(headers));
        return;
      }
      case Mode::kStream:
        // Completion waits behind queued chunks, so a failed stream still delivers what had
        // arrived before it reports false.
        stream_complete_pending_ = true;
        DeliverStream();
        return;
      case Mode::kNone:
        return;
    }
  }

  // Hands queued chunks to the consumer one at a time, then completion.
  void DeliverStream() {
    // A consumer may resume inside OnDataReceived, which leads back here. The nested call returns,
    // and the outer loop takes the next chunk, so the stack does not grow with the number of
    // chunks.
    if (in_delivery_ || waiting_for_resume_) return;
    in_delivery_ = true;
    auto weak = weak_factory_.GetWeakPtr();
    while (!waiting_for_resume_) {
      if (!stream_chunks_.empty()) {
        // Moved to a local, so the view given to the consumer stays valid even if the consumer
        // destroys this object during the call.
        const std::string chunk = std::move(stream_chunks_.front());
        stream_chunks_.pop_front();
        // Must be set before the call: a resume that runs inside it clears the flag again, and
        // setting it afterwards would stall the stream.
        waiting_for_resume_ = true;
        consumer_->OnDataReceived(chunk, base::BindOnce(&SimpleURLLoaderImpl::OnStreamResume, weak,
                                                        stream_generation_));
        if (!weak) return;
        continue;
      }
      if (source_paused_ && url_loader_) {
        source_paused_ = false;
        url_loader_->ResumeReadingBodyFromNet();
      }
      if (stream_complete_pending_) {
        stream_complete_pending_ = false;
        in_delivery_ = false;
        consumer_->OnComplete(net_error_ == net::OK);
        return;  // `this` may be gone.
      }
      break;
    }
    in_delivery_ = false;
  }

  void OnStreamResume(int generation) {
    // After a retry the number has gone from 0 to 1, so a resume closure kept from the first
    // attempt cannot release a chunk of the second.
    if (generation != stream_generation_) return;
    waiting_for_resume_ = false;
    DeliverStream();
  }

  std::unique_ptr<ResourceRequest> request_;
  const net::NetworkTrafficAnnotationTag annotation_;
  Mode mode_ = Mode::kNone;
  bool started_ = false;
  bool finished_ = false;
  // Not owned, and used again for each retry, so it must outlive the last attempt's start.
  mojom::URLLoaderFactory* factory_ = nullptr;
  std::unique_ptr<URLLoader> url_loader_;

  BodyAsStringCallback body_callback_;
  HeadersOnlyCallback headers_callback_;
  SimpleURLLoaderStreamConsumer* consumer_ = nullptr;
  OnRedirectCallback on_redirect_callback_;
  OnResponseStartedCallback on_response_started_callback_;
  DownloadProgressCallback progress_callback_;

  // Both string downloads overwrite this default before they start.
  size_t max_body_size_ = kMaxBoundedStringDownloadSize;
  bool allow_partial_results_ = false;
  bool allow_http_error_results_ = false;
  int max_retries_ = 0;
  int retry_mode_ = RETRY_NEVER;
  int num_retries_ = 0;
  // Zero, the default, means no timeout.
  base::TimeDelta timeout_;

  // Stays ERR_IO_PENDING until Finish, through retries too.
  int net_error_ = net::ERR_IO_PENDING;
  mojom::URLResponseHeadPtr response_info_;
  std::optional<URLLoaderCompletionStatus> completion_status_;
  GURL final_url_;
  std::string body_;
  size_t body_size_ = 0;

  std::deque<std::string> stream_chunks_;
  bool waiting_for_resume_ = false;
  bool in_delivery_ = false;
  bool stream_complete_pending_ = false;
  bool source_paused_ = false;
  int stream_generation_ = 0;

  SEQUENCE_CHECKER(sequence_checker_);
  // Declared last so that it is destroyed first, which invalidates weak pointers before the other
  // members go.
  base::WeakPtrFactory<SimpleURLLoaderImpl> weak_factory_{this};
};

}  // namespace

std::unique_ptr<SimpleURLLoader> SimpleURLLoader::Create(
    std::unique_ptr<ResourceRequest> resource_request,
    const net::NetworkTrafficAnnotationTag& annotation_tag, const base::Location& created_from) {
  return std::make_unique<SimpleURLLoaderImpl>(std::move(resource_request), annotation_tag);
}

SimpleURLLoader::SimpleURLLoader() = default;
SimpleURLLoader::~SimpleURLLoader() = default;

}  // namespace network
