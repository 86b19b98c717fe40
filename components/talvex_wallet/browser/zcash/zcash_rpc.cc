/*
 * Sends the wallet's calls to a light-wallet server as gRPC-framed POSTs and answers with a value
 * or an error text. The four unary calls share one path: RequestUrl, RequestUnary,
 * OnUnaryResponse, then the shared decoder, whose answer returns through DecoderReply. The address
 * search streams instead, and StreamConsumer stops at the first whole message without decoding it.
 * Loaders and consumers stay in the client's lists until their call ends, because the reply's
 * status is read from the loader. Completions are bound to weak pointers, so destroying the client
 * drops its pending calls unanswered.
 */
#include "components/talvex_wallet/browser/zcash/zcash_rpc.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/zcash/zcash_light_wallet_messages.h"
#include "components/talvex_wallet/browser/zcash/zelko_wallet_utils_service_holder.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "net/base/load_flags.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/url_response_head.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/simple_url_loader_stream_consumer.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr net::NetworkTrafficAnnotationTag kZCashRpcTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("zcash_rpc", R"(
      semantics {
        sender: "Zcash wallet"
        description: "Calls of a Zcash light-wallet server: the chain tip, the "
          "unspent outputs and transactions of the user's transparent addresses, "
          "and the broadcast of signed transactions."
        trigger: "The wallet's Zcash accounts: balances, sends, address discovery."
        data: "Zcash transparent addresses and transactions of the user's accounts."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "The wallet can be disabled by policy."
      })");

// The method paths have no leading slash: RequestUrl appends them to a base path that must already
// end in one.
constexpr char kGetAddressUtxos[] = "cash.z.wallet.sdk.rpc.CompactTxStreamer/GetAddressUtxos";
constexpr char kGetLatestBlock[] = "cash.z.wallet.sdk.rpc.CompactTxStreamer/GetLatestBlock";
constexpr char kGetTransaction[] = "cash.z.wallet.sdk.rpc.CompactTxStreamer/GetTransaction";
constexpr char kSendTransaction[] = "cash.z.wallet.sdk.rpc.CompactTxStreamer/SendTransaction";
constexpr char kGetTaddressTxids[] = "cash.z.wallet.sdk.rpc.CompactTxStreamer/GetTaddressTxids";

// The internal error covers an unusable network URL, a failed load, a gRPC refusal, a lost decoder
// call and the failures of the address search. The parsing error is for unary replies with an HTTP
// error status and for bodies the decoder could not read.
std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }
std::string ParsingError() { return GetWalletErrorMessage(kWalletParsingErrorMessageId); }

// Digit pairs up to the first bad one; nothing for an odd length.
std::vector<uint8_t> DecodeHexPrefix(const std::string& text) {
  std::vector<uint8_t> bytes;
  if (text.size() % 2) return bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    std::vector<uint8_t> pair;
    // Stops without reporting an error, keeping what was read so far: "0a0bzz" gives {0x0A, 0x0B},
    // while "0a0" has already given nothing above.
    if (!base::HexStringToBytes(text.substr(i, 2), &pair)) break;
    bytes.push_back(pair[0]);
  }
  return bytes;
}

// Waits for the decoder's answer: the record, or the parsing error for
// none. A call lost with the decoder's pipe (the utility context ended)
// answers the internal error instead of never. Nothing is answered once the
// client is gone: the decoder is shared and outlives it.
template <typename Ptr>
class DecoderReply {
 public:
  using Callback = base::OnceCallback<void(ValueOrErrorText<Ptr>)>;
  DecoderReply(base::WeakPtr<ZCashRpc> client, Callback callback)
      : client_(std::move(client)), callback_(std::move(callback)) {}
  ~DecoderReply() {
    // An empty callback_ means Run has already taken it, so a normal answer is not followed by a
    // second one from here.
    if (!callback_ || !client_) return;
    // Posted so that the caller's code does not run inside this destructor, which may itself run
    // while the decoder's pipe is being torn down.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&DecoderReply::RunIfClientLives, client_, std::move(callback_),
                                  ErrorText(InternalError())));
  }
  void Run(Ptr record) {
    // Taken out of the member before anything else, so that the destructor finds it empty on each
    // path below, including the silent one for a client that is gone.
    Callback callback = std::move(callback_);
    if (!client_) return;
    if (!record) return std::move(callback).Run(ErrorText(ParsingError()));
    std::move(callback).Run(std::move(record));
  }

 private:
  // The client can go between the post and this task. The weak pointer is an ordinary argument of
  // a static function here, so it does not cancel the task by itself and has to be tested.
  static void RunIfClientLives(base::WeakPtr<ZCashRpc> client, Callback callback,
                               ValueOrErrorText<Ptr> result) {
    if (client) std::move(callback).Run(std::move(result));
  }

  base::WeakPtr<ZCashRpc> client_;
  Callback callback_;
};

// Adapts a caller's callback to the form the decoder takes. The bound callback owns the
// DecoderReply, so it is deleted after the callback has run, or when the callback is dropped
// without running; the second case is what triggers the internal error in the destructor.
template <typename Ptr>
base::OnceCallback<void(Ptr)> ToResult(base::WeakPtr<ZCashRpc> client,
                                       base::OnceCallback<void(ValueOrErrorText<Ptr>)> callback) {
  return base::BindOnce(&DecoderReply<Ptr>::Run,
                        base::Owned(new DecoderReply<Ptr>(std::move(client), std::move(callback))));
}

// What the reply's status lines say, before its body is looked at. A
// light-wallet server reports a failed call with an HTTP error status or
// with a "grpc-status" other than 0 (in the headers of a reply that has no
// message); either reply carries no answer to the call, whatever its body.
enum class ReplyStatus { kOk, kHttpError, kGrpcError };

// Must be called while the loader exists, since the headers belong to it. The HTTP status is
// judged first: 503 is kHttpError whatever its grpc-status, 200 with "14" is kGrpcError, and 200
// with "0" or with no grpc-status header is kOk. A reply without headers counts as an HTTP error.
ReplyStatus ReadReplyStatus(const network::SimpleURLLoader& loader) {
  const network::mojom::URLResponseHead* head = loader.ResponseInfo();
  if (!head || !head->headers) return ReplyStatus::kHttpError;
  const int code = head->headers->response_code();
  if (code < 200 || code > 299) return ReplyStatus::kHttpError;
  const std::optional<std::string> grpc_status = head->headers->GetNormalizedHeader("grpc-status");
  if (grpc_status && *grpc_status != "0") return ReplyStatus::kGrpcError;
  return ReplyStatus::kOk;
}

}  // namespace

// Reads a server stream only as far as its first complete message.
class ZCashRpc::StreamConsumer : public network::SimpleURLLoaderStreamConsumer {
 public:
  using Done = base::OnceCallback<void(ValueOrErrorText<bool>)>;
  StreamConsumer() = default;
  // To be set before the download starts: Complete does nothing while done_ is empty.
  void set_done(Done done) { done_ = std::move(done); }

  // Collects chunks until the frame's header and its whole message are in the buffer, since a
  // chunk may end anywhere. After Complete, `resume` is dropped unrun, so no more of the stream is
  // read while the loader waits to be destroyed.
  void OnDataReceived(std::string_view chunk, base::OnceClosure resume) override {
    buffer_.append(chunk);
    if (buffer_.size() <= 5) return std::move(resume).Run();
    uint32_t length = 0;
    // Bytes 1 to 4 are the big-endian length. 00 00 01 2C gives 300, so the message is whole once
    // the buffer holds 305 bytes. The cast keeps bytes above 0x7F from being sign-extended into
    // the length.
    for (int i = 1; i <= 4; ++i) length = (length << 8) | static_cast<uint8_t>(buffer_[i]);
    // A flag other than 0 marks a compressed frame. The length is checked before waiting for the
    // message, which bounds how much a server can make the buffer collect.
    if (buffer_[0] != 0 || length > kMaxStreamMessageBytes) return Complete(false);
    if (buffer_.size() >= length + 5u) {
      found_ = true;
      return Complete(true);
    }
    std::move(resume).Run();
  }
  // A stream that ends well without a whole message having been seen answers false, because found_
  // is still unset. If OnDataReceived has already completed, this call changes nothing.
  void OnComplete(bool success) override { Complete(success); }
  void OnRetry(base::OnceClosure start_retry) override {
    // A retry streams the reply from its start, so bytes of the broken attempt would shift the
    // header and give a wrong length.
    buffer_.clear();
    if (++retries_ <= 5) std::move(start_retry).Run();
  }

 private:
  // Answers at most once: binding done_ moves it out, and later calls return at the check. The
  // value of found_ is copied now, not when the task runs.
  void Complete(bool success) {
    if (!done_) return;
    // Posted: the loader is still inside its call to this consumer, and the
    // answer destroys both.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(done_),
                                  success ? ValueOrErrorText<bool>(found_)
                                          : ValueOrErrorText<bool>(ErrorText(InternalError()))));
  }

  Done done_;
  std::string buffer_;
  bool found_ = false;
  int retries_ = 0;
};

ZCashRpc::ZCashRpc(PrefService* prefs,
                   scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : prefs_(prefs), url_loader_factory_(std::move(url_loader_factory)) {}

// The order matters. Weak pointers go first, so nothing set off by the teardown reaches a
// half-destroyed client. Loaders go before consumers, because a streaming loader holds a plain
// pointer to its consumer.
ZCashRpc::~ZCashRpc() {
  weak_factory_.InvalidateWeakPtrs();
  loaders_.clear();
  consumers_.clear();
}

// Gives nothing for an invalid network URL or a path without a final slash, and the callers then
// answer the internal error without sending anything. A base path of "/lw/" becomes "/lw/"
// followed by the service and method name.
std::optional<GURL> ZCashRpc::RequestUrl(const std::string& chain_id, const std::string& method) {
  const GURL base = GetNetworkURL(prefs_, chain_id, mojom::CoinType::kZec);
  if (!base.is_valid()) return std::nullopt;
  const std::string path(base.path_piece());
  if (path.empty() || !path.ends_with('/')) return std::nullopt;
  GURL::Replacements replacements;
  // A named string, because the replacements only refer to its characters and need them until
  // ReplaceComponents has run.
  const std::string new_path = path + method;
  replacements.SetPathStr(new_path);
  return base.ReplaceComponents(replacements);
}

std::unique_ptr<network::SimpleURLLoader> ZCashRpc::MakeGRPCLoader(const GURL& url,
                                                                   const std::string& message) {
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  request->method = "POST";
  request->load_flags = net::LOAD_DISABLE_CACHE | net::LOAD_DO_NOT_SAVE_COOKIES;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  auto loader = network::SimpleURLLoader::Create(std::move(request), kZCashRpcTrafficAnnotation);
  loader->AttachStringForUpload(zcash_messages::WrapGrpcFrame(message), kContentType);
  // Only a network change starts a retry; a 5xx reply does not cause the request to be sent again.
  loader->SetRetryOptions(5, network::SimpleURLLoader::RETRY_ON_NETWORK_CHANGE);
  // Lets HTTP error replies finish with a net error of 0, so that ReadReplyStatus can tell them
  // from failed loads. Otherwise a 503 would surface as a net error and answer the internal error
  // instead of the parsing error.
  loader->SetAllowHttpErrorResults(true);
  loader->SetTimeoutDuration(kRequestTimeout);
  return loader;
}

void ZCashRpc::RequestUnary(const GURL& url, const std::string& message, size_t max_body_size,
                            BodyCallback callback) {
  loaders_.push_front(MakeGRPCLoader(url, message));
  // A std::list iterator stays valid while other loaders are added and removed, so it can identify
  // this call when its reply arrives, in whatever order replies come.
  auto it = loaders_.begin();
  (*it)->DownloadToString(url_loader_factory_.get(),
                          base::BindOnce(&ZCashRpc::OnUnaryResponse, weak_factory_.GetWeakPtr(),
                                         it, std::move(callback)),
                          max_body_size);
}

void ZCashRpc::OnUnaryResponse(Loaders::iterator loader, BodyCallback callback,
                               std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The net error and status are read before the erase below, which destroys the loader. The
  // status is consulted only for a load that succeeded. The callback runs last, when no member is
  // needed any more, as it may destroy the client.
  const int error = (*loader)->NetError();
  const ReplyStatus status = error == 0 ? ReadReplyStatus(**loader) : ReplyStatus::kOk;
  loaders_.erase(loader);
  if (error != 0) return std::move(callback).Run(ErrorText(InternalError()));
  // A server's refusal is never decoded: its body could be an empty message
  // that reads as "no outputs". An HTTP error page keeps the parsing error.
  if (status == ReplyStatus::kGrpcError) return std::move(callback).Run(ErrorText(InternalError()));
  if (status == ReplyStatus::kHttpError || !body) {
    return std::move(callback).Run(ErrorText(ParsingError()));
  }
  std::move(callback).Run(std::move(*body));
}

mojom::ZCashDecoder* ZCashRpc::Decoder() {
  return ZelkoWalletUtilsServiceHolder::GetInstance()->GetDecoder();
}

void ZCashRpc::GetUtxoList(const std::string& chain_id, const std::string& address,
                           GetUtxoListCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, kGetAddressUtxos);
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  RequestUnary(*url, zcash_messages::SerializeGetAddressUtxosRequest(address),
               kMaxUtxoReplyBytes,
               base::BindOnce(
                   [](base::WeakPtr<ZCashRpc> self, GetUtxoListCallback callback,
                      ValueOrErrorText<std::string> body) {
                     if (!body.has_value()) return std::move(callback).Run(ErrorText(body.error()));
                     // `self` needs no test: this runs synchronously inside OnUnaryResponse, which
                     // is reached only through a live weak pointer. The body still carries its
                     // gRPC frame when it goes to the decoder. The other unary calls follow the
                     // same pattern.
                     self->Decoder()->ParseGetAddressUtxosResponse(body.value(),
                                                                    ToResult(self, std::move(callback)));
                   },
                   weak_factory_.GetWeakPtr(), std::move(callback)));
}

void ZCashRpc::GetLatestBlock(const std::string& chain_id, GetLatestBlockCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, kGetLatestBlock);
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  // The chain spec serializes to an empty message, so the upload is just the five zero bytes of
  // the frame header.
  RequestUnary(*url, zcash_messages::SerializeChainSpec(), kMaxSmallReplyBytes,
               base::BindOnce(
                   [](base::WeakPtr<ZCashRpc> self, GetLatestBlockCallback callback,
                      ValueOrErrorText<std::string> body) {
                     if (!body.has_value()) return std::move(callback).Run(ErrorText(body.error()));
                     self->Decoder()->ParseBlockID(body.value(), ToResult(self, std::move(callback)));
                   },
                   weak_factory_.GetWeakPtr(), std::move(callback)));
}

void ZCashRpc::GetTransaction(const std::string& chain_id, const std::string& tx_hash,
                              GetTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, kGetTransaction);
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  std::vector<uint8_t> hash = DecodeHexPrefix(tx_hash);
  // Transaction ids are written in the reverse of their byte order on the wire. "0a0b" decodes to
  // {0x0A, 0x0B} and is sent as {0x0B, 0x0A}.
  std::reverse(hash.begin(), hash.end());
  RequestUnary(*url, zcash_messages::SerializeTxFilter(hash), kMaxTransactionReplyBytes,
               base::BindOnce(
                   [](base::WeakPtr<ZCashRpc> self, GetTransactionCallback callback,
                      ValueOrErrorText<std::string> body) {
                     if (!body.has_value()) return std::move(callback).Run(ErrorText(body.error()));
                     self->Decoder()->ParseRawTransaction(body.value(),
                                                          ToResult(self, std::move(callback)));
                   },
                   weak_factory_.GetWeakPtr(), std::move(callback)));
}

void ZCashRpc::SendTransaction(const std::string& chain_id, const std::vector<uint8_t>& data,
                               SendTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, kSendTransaction);
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  RequestUnary(*url, zcash_messages::SerializeRawTransaction(data), kMaxSmallReplyBytes,
               base::BindOnce(
                   [](base::WeakPtr<ZCashRpc> self, SendTransactionCallback callback,
                      ValueOrErrorText<std::string> body) {
                     if (!body.has_value()) return std::move(callback).Run(ErrorText(body.error()));
                     // A transaction the server rejects in its SendResponse still arrives as a
                     // value, not as an error text. Callers have to look at error_code in the
                     // record to know whether the broadcast was accepted.
                     self->Decoder()->ParseSendResponse(body.value(),
                                                        ToResult(self, std::move(callback)));
                   },
                   weak_factory_.GetWeakPtr(), std::move(callback)));
}

// Answers true as soon as one whole message arrives for the address in the block range, and false
// if the stream ends well without one. The message's content is not looked at, so the decoder is
// not involved.
void ZCashRpc::IsKnownAddress(const std::string& chain_id, const std::string& address,
                              uint64_t block_start, uint64_t block_end,
                              IsKnownAddressCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<GURL> url = RequestUrl(chain_id, kGetTaddressTxids);
  if (!url) return std::move(callback).Run(ErrorText(InternalError()));
  loaders_.push_front(MakeGRPCLoader(
      *url, zcash_messages::SerializeTransparentAddressBlockFilter(address, block_start,
                                                                   block_end)));
  auto loader = loaders_.begin();
  consumers_.push_front(std::make_unique<StreamConsumer>());
  StreamConsumer* consumer = consumers_.front().get();
  // Both the loader and the consumer are bound, since OnStreamDone has to release the pair. The
  // callback is set before the download starts, so that no completion can find it missing.
  consumer->set_done(base::BindOnce(&ZCashRpc::OnStreamDone, weak_factory_.GetWeakPtr(), loader,
                                    consumer, std::move(callback)));
  (*loader)->DownloadAsStream(url_loader_factory_.get(), consumer);
}

void ZCashRpc::OnStreamDone(Loaders::iterator loader, StreamConsumer* consumer,
                            IsKnownAddressCallback callback, ValueOrErrorText<bool> result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A refused search streams nothing, which must not read as "never used":
  // discovery would hand out an address that has history.
  if (result.has_value() && ReadReplyStatus(**loader) != ReplyStatus::kOk) {
    result = ErrorText(InternalError());
  }
  // The loader goes first because it still points to the consumer. This is safe from here only
  // because Complete posted its answer, so neither object is on the call stack. The caller's
  // callback comes last, as it may destroy the client.
  loaders_.erase(loader);
  std::erase_if(consumers_, [consumer](const auto& each) { return each.get() == consumer; });
  std::move(callback).Run(std::move(result));
}

}  // namespace talvex_wallet
