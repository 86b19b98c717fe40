// A Zcash light-wallet server on loopback for tests. It answers the five
// methods the wallet calls, in gRPC frames, with messages encoded by the
// protocol-buffer compiler from light_wallet.proto (never by the wallet's
// own writer), and reads the requests with the compiler's decoder too.
// State (tip, outputs and history per address, mined transactions) is set
// by the test; Serve() runs on the test server's thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_LIGHT_WALLET_TEST_SERVER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_LIGHT_WALLET_TEST_SERVER_H_

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/test_data_util.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace talvex_wallet::test {

// Runs protoc over light_wallet.proto: `mode` "--encode" or "--decode",
// `type` the message name without the package. Empty on failure.
inline std::string RunProtoc(const std::string& mode, const std::string& type,
                             const std::string& input, bool* ok = nullptr) {
  const base::FilePath dir = base::FilePath(base::test::SourceRoot())
                                 .Append("components/talvex_wallet/browser/zcash");
  char in_path[] = "/tmp/talvex_protoc_in_XXXXXX";
  char out_path[] = "/tmp/talvex_protoc_out_XXXXXX";
  const int in_fd = mkstemp(in_path);
  const int out_fd = mkstemp(out_path);
  if (in_fd < 0 || out_fd < 0) return "";
  close(in_fd);
  close(out_fd);
  CHECK(base::WriteFile(base::FilePath(in_path), input));
  const std::string command = "protoc " + mode + "=zcash." + type + " --proto_path='" +
                              dir.value() + "' light_wallet.proto < " + in_path + " > " +
                              out_path + " 2>/dev/null";
  const int status = std::system(command.c_str());
  std::string output;
  // An output that cannot be read back is a failure, not an empty message.
  const bool read = base::ReadFileToString(base::FilePath(out_path), &output);
  // A temporary file left behind harms no later run (each has its own name).
  (void)base::DeleteFile(base::FilePath(in_path));
  (void)base::DeleteFile(base::FilePath(out_path));
  const bool succeeded = status == 0 && read;
  if (ok) *ok = succeeded;
  return succeeded ? output : "";
}

// Text-format bytes literal.
inline std::string ProtoBytes(const std::vector<uint8_t>& bytes) {
  std::string out = "\"";
  for (uint8_t byte : bytes) {
    char octal[5];
    snprintf(octal, sizeof(octal), "\\%03o", byte);
    out += octal;
  }
  return out + "\"";
}

inline std::string GrpcFrame(const std::string& message) {
  std::string frame(5, '\0');
  const uint32_t length = static_cast<uint32_t>(message.size());
  for (int i = 0; i < 4; ++i) frame[1 + i] = static_cast<char>(length >> (8 * (3 - i)));
  return frame + message;
}

// Undoes protoc's text-format escapes of a bytes field.
inline std::vector<uint8_t> UnescapeProtoBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes.push_back(static_cast<uint8_t>(text[i]));
      continue;
    }
    const char c = text[++i];
    if (c >= '0' && c <= '7') {
      int value = 0;
      for (int n = 0; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n, ++i) {
        value = value * 8 + (text[i] - '0');
      }
      --i;
      bytes.push_back(static_cast<uint8_t>(value));
      continue;
    }
    switch (c) {
      case 'n': bytes.push_back('\n'); break;
      case 'r': bytes.push_back('\r'); break;
      case 't': bytes.push_back('\t'); break;
      default: bytes.push_back(static_cast<uint8_t>(c));
    }
  }
  return bytes;
}

// Makes `url` (the server's "/lw/") the endpoint of "zcash_mainnet" in
// `prefs`, as a custom network of the user.
inline void UseLightWalletServer(PrefService* prefs, const GURL& url) {
  auto network = zelko_wallet::mojom::NetworkInfo::New();
  network->chain_id = "zcash_mainnet";
  network->chain_name = "Zcash on loopback";
  network->rpc_endpoints.push_back(url);
  network->symbol = "ZEC";
  network->decimals = 8;
  network->coin = zelko_wallet::mojom::CoinType::kZec;
  AddCustomNetwork(prefs, *network);
}

class LightWalletServer {
 public:
  // How a method refuses its calls: an HTTP status (200 for a gRPC
  // refusal), a "grpc-status" header when not empty, and the body sent
  // (a well-formed empty message unless a test says otherwise).
  struct Refusal {
    int http_code = 200;
    std::string grpc_status;
    std::string body = std::string(5, '\0');
  };

  struct Utxo {
    std::vector<uint8_t> txid;
    int32_t index = 0;
    std::vector<uint8_t> script;
    uint64_t value = 0;
    uint64_t height = 0;
  };

  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    constexpr char kPrefix[] = "/lw/cash.z.wallet.sdk.rpc.CompactTxStreamer/";
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/grpc+proto");
    if (!request.relative_url.starts_with(kPrefix) || request.content.size() < 5) {
      response->set_code(net::HTTP_NOT_FOUND);
      response->set_content("<html>not here</html>");
      return response;
    }
    const std::string method = request.relative_url.substr(sizeof(kPrefix) - 1);
    const std::string message = request.content.substr(5);
    std::lock_guard<std::mutex> hold(lock_);
    ++calls_[method];
    content_types_.insert(request.headers.count("Content-Type")
                              ? request.headers.at("Content-Type")
                              : std::string());
    if (auto refusal = refusals_.find(method); refusal != refusals_.end()) {
      response->set_code(refusal->second.http_code);
      if (!refusal->second.grpc_status.empty()) {
        response->AddCustomHeader("grpc-status", refusal->second.grpc_status);
        response->AddCustomHeader("grpc-message", "refused by the test");
      }
      response->set_content(refusal->second.body);
      return response;
    }
    std::string reply;
    if (method == "GetLatestBlock") {
      reply = Encode("BlockID", "height: " + base::NumberToString(tip_height_));
    } else if (method == "GetAddressUtxos") {
      const std::string address = Field(Decode("GetAddressUtxosRequest", message), "addresses");
      std::string text;
      for (const Utxo& utxo : utxos_[address]) {
        text += "addressUtxos { txid: " + ProtoBytes(utxo.txid) +
                " index: " + base::NumberToString(utxo.index) +
                " script: " + ProtoBytes(utxo.script) +
                " valueZatoshi: " + base::NumberToString(utxo.value) +
                " height: " + base::NumberToString(utxo.height) + " address: \"" + address +
                "\" } ";
      }
      reply = Encode("GetAddressUtxosResponse", text);
    } else if (method == "GetTaddressTxids") {
      const std::string address =
          everything_used_ ? std::string()
                           : Field(Decode("TransparentAddressBlockFilter", message), "address");
      ++searched_[address];
      // A stream of raw transactions: one for an address with history.
      if (everything_used_ || used_.count(address)) {
        response->set_content(GrpcFrame(Encode("RawTransaction", "data: \"\\001\\002\" height: 7")));
      }
      return response;
    } else if (method == "SendTransaction") {
      sent_.push_back(Field(Decode("RawTransaction", message), "data"));
      reply = Encode("SendResponse", "errorCode: " + base::NumberToString(send_error_code_) +
                                         " errorMessage: \"" + send_error_message_ + "\"");
    } else if (method == "GetTransaction") {
      reply = Encode("RawTransaction", "height: " + base::NumberToString(mined_height_));
    }
    response->set_content(GrpcFrame(reply));
    return response;
  }

  // Guarded setters and readers.
  void SetTip(uint64_t height) {
    std::lock_guard<std::mutex> hold(lock_);
    tip_height_ = height;
  }
  void AddUtxo(const std::string& address, Utxo utxo) {
    std::lock_guard<std::mutex> hold(lock_);
    utxos_[address].push_back(std::move(utxo));
    used_.insert(address);
  }
  void MarkUsed(const std::string& address) {
    std::lock_guard<std::mutex> hold(lock_);
    used_.insert(address);
  }
  void SetEverythingUsed(bool value) {
    std::lock_guard<std::mutex> hold(lock_);
    everything_used_ = value;
  }
  void SetMinedHeight(uint64_t height) {
    std::lock_guard<std::mutex> hold(lock_);
    mined_height_ = height;
  }
  void SetSendError(int code, std::string message) {
    std::lock_guard<std::mutex> hold(lock_);
    send_error_code_ = code;
    send_error_message_ = std::move(message);
  }
  // `method` (e.g. "GetTaddressTxids") answers every call with `refusal`.
  void Refuse(const std::string& method, Refusal refusal) {
    std::lock_guard<std::mutex> hold(lock_);
    refusals_[method] = std::move(refusal);
  }
  void StopRefusing() {
    std::lock_guard<std::mutex> hold(lock_);
    refusals_.clear();
  }
  int Calls(const std::string& method) {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_[method];
  }
  // The raw transactions sent, as protoc's text form of their bytes.
  std::vector<std::string> Sent() {
    std::lock_guard<std::mutex> hold(lock_);
    return sent_;
  }
  std::set<std::string> ContentTypes() {
    std::lock_guard<std::mutex> hold(lock_);
    return content_types_;
  }

 private:
  // Under the lock; a message already encoded is not encoded again.
  std::string Encode(const std::string& type, const std::string& text) {
    auto [it, added] = encoded_.try_emplace(type + "\n" + text);
    if (added) {
      bool ok = false;
      it->second = RunProtoc("--encode", type, text, &ok);
      CHECK(ok) << "protoc could not encode " << type << ": " << text;
    }
    return it->second;
  }
  static std::string Decode(const std::string& type, const std::string& bytes) {
    return RunProtoc("--decode", type, bytes);
  }
  // The text of `name: "..."` in protoc's text output (first occurrence,
  // escapes left as they are).
  static std::string Field(const std::string& text, const std::string& name) {
    const std::string key = name + ": \"";
    const size_t at = text.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    size_t end = start;
    while (end < text.size() && !(text[end] == '"' && text[end - 1] != '\\')) ++end;
    return text.substr(start, end - start);
  }

  std::mutex lock_;
  uint64_t tip_height_ = 0;
  uint64_t mined_height_ = 0;
  int send_error_code_ = 0;
  std::string send_error_message_;
  bool everything_used_ = false;
  std::map<std::string, std::vector<Utxo>> utxos_;
  std::set<std::string> used_;
  std::map<std::string, int> calls_;
  std::map<std::string, int> searched_;
  std::vector<std::string> sent_;
  std::set<std::string> content_types_;
  std::map<std::string, std::string> encoded_;
  std::map<std::string, Refusal> refusals_;
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_LIGHT_WALLET_TEST_SERVER_H_
