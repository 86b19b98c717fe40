/*
 * Serves recorded Solana accounts over a loopback HTTP server. Start() loads the fixture and then
 * starts the server; from then on ServeSolana runs for each request, logs its body and builds a
 * JSON-RPC reply from the fixture or from the override. The handler and the test share one
 * SnsFixtureNodeState: its lock guards the logged bodies and the switches, while the fixture is
 * set before the server starts and only read afterwards.
 */
#include "components/talvex_wallet/test/sns_fixture_node.h"

#include <filesystem>
#include <mutex>
#include <utility>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace talvex_wallet::test {

// Held by pointer, so the handler can be bound to an address of its own instead of to the node
// object.
struct SnsFixtureNodeState {
  std::mutex lock;
  base::Value::Dict fixture;
  std::vector<std::string> bodies;
  // 0 means no override; any other value is sent as the HTTP status together with override_body.
  int override_status = 0;
  std::string override_body;
  bool double_holders = false;
};

namespace {

// Empty when the file cannot be read, is not JSON or is not an object at the top level.
std::optional<base::Value::Dict> ReadFixture() {
  const std::filesystem::path path =
      NodeReferenceDir().parent_path() / "data" / "sns_accounts.json";
  std::string text;
  if (!base::ReadFileToString(base::FilePath(path.string()), &text)) return std::nullopt;
  std::optional<base::Value> value = base::JSONReader::Read(text);
  if (!value || !value->is_dict()) return std::nullopt;
  return std::move(*value).TakeDict();
}

// Builds the account object of a reply, with the data as the pair [text, "base64"]. The account
// must have both "data" and "owner", as the results are dereferenced unchecked.
base::Value::Dict AccountValue(const base::Value::Dict& account) {
  base::Value::List data;
  data.Append(*account.FindString("data"));
  data.Append("base64");
  base::Value::Dict value;
  value.Set("data", std::move(data));
  value.Set("executable", false);
  value.Set("owner", *account.FindString("owner"));
  return value;
}

// The numbers are written in as raw JSON: a rent epoch of 2^64 - 1 must
// survive the reply conversion.
std::string WithNumbers(std::string json) {
  // AccountValue() writes this field into each account, which makes it a fixed place to insert at.
  // The match is on exact text, so it relies on the writer putting no space after the colon.
  const std::string marker = "\"executable\":false";
  for (size_t at = json.find(marker); at != std::string::npos; at = json.find(marker, at + 1)) {
    json.insert(at, "\"lamports\":2039280,\"rentEpoch\":18446744073709551615,");
    // The inserted text is 52 characters long, so the marker now starts at at + 52. Moving on by
    // 60 lands inside it, and the next search cannot find the same marker again and loop for ever.
    at += 60;
  }
  return json;
}

std::unique_ptr<net::test_server::HttpResponse> ServeSolana(
    SnsFixtureNodeState* node, const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  std::lock_guard<std::mutex> hold(node->lock);
  // Logged before the override is looked at, so Bodies() also has the requests that were answered
  // with a forced status.
  node->bodies.push_back(request.content);
  if (node->override_status) {
    response->set_code(static_cast<net::HttpStatusCode>(node->override_status));
    response->set_content(node->override_body);
    return response;
  }
  std::optional<base::Value> body = base::JSONReader::Read(request.content);
  const std::string* method = body ? body->GetDict().FindString("method") : nullptr;
  const base::Value::List* params = body ? body->GetDict().FindList("params") : nullptr;
  base::Value::Dict reply;
  reply.Set("jsonrpc", "2.0");
  reply.Set("id", 1);
  if (method && *method == "getAccountInfo" && params && !params->empty()) {
    const base::Value::Dict* account =
        node->fixture.FindDict("accounts")->FindDict((*params)[0].GetString());
    base::Value::Dict context;
    context.Set("slot", 5);
    base::Value::Dict result;
    result.Set("context", std::move(context));
    // An unknown address is no error: the reply has a null value, as a Solana node gives for an
    // account that does not exist.
    result.Set("value", account ? base::Value(AccountValue(*account)) : base::Value());
    reply.Set("result", std::move(result));
  } else if (method && *method == "getProgramAccounts" && params && params->size() == 2) {
    // The mint is taken from the first filter only, so the request has to put its memcmp on the
    // mint there.
    const std::string* mint = (*params)[1].GetDict().FindList("filters")->front().GetDict()
                                  .FindDict("memcmp")->FindString("bytes");
    const base::Value::List* holders =
        node->fixture.FindDict("program_accounts")->FindList(*mint);
    base::Value::List result;
    // A mint without holders skips the loop and gives an empty list. With double_holders set, the
    // whole list is appended twice: holders A, B come out as A, B, A, B.
    for (int copy = 0; holders && copy < (node->double_holders ? 2 : 1); ++copy) {
      for (const base::Value& holder : *holders) {
        base::Value::Dict entry;
        entry.Set("account", AccountValue(*holder.GetDict().FindDict("account")));
        entry.Set("pubkey", *holder.GetDict().FindString("pubkey"));
        result.Append(std::move(entry));
      }
    }
    reply.Set("result", std::move(result));
  } else {
    base::Value::Dict error;
    // The JSON-RPC code for an unknown method; a known method with unusable params ends up here
    // too.
    error.Set("code", -32601);
    error.Set("message", "Method not found");
    reply.Set("error", std::move(error));
  }
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(std::move(reply)), &json));
  response->set_code(net::HTTP_OK);
  response->set_content(WithNumbers(std::move(json)));
  return response;
}

}  // namespace

SnsFixtureNode::SnsFixtureNode() : state_(std::make_unique<SnsFixtureNodeState>()) {}

SnsFixtureNode::~SnsFixtureNode() {
  // Waits for the server to finish before the members go, since the handler uses a raw pointer to
  // state_.
  if (server_.Started()) server_.ShutdownAndWaitUntilComplete();
}

bool SnsFixtureNode::Start() {
  std::optional<base::Value::Dict> fixture = ReadFixture();
  if (!fixture) return false;
  state_->fixture = std::move(*fixture);
  // The fixture has to be in place and the handler registered before the server starts taking
  // requests.
  server_.RegisterRequestHandler(base::BindRepeating(&ServeSolana, state_.get()));
  return server_.Start();
}

GURL SnsFixtureNode::url() const { return server_.GetURL("/solana"); }

const base::Value::Dict& SnsFixtureNode::Expected(const char* kind) const {
  // Needs a successful Start() and a kind the fixture has; otherwise a null pointer is
  // dereferenced.
  return *state_->fixture.FindDict("expect")->FindDict(kind);
}

std::vector<std::string> SnsFixtureNode::Bodies() {
  std::lock_guard<std::mutex> hold(state_->lock);
  // A copy, so the caller can read it while further requests come in.
  return state_->bodies;
}

void SnsFixtureNode::AnswerEverything(int status, std::string body) {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->override_status = status;
  state_->override_body = std::move(body);
}

void SnsFixtureNode::DoubleHolders() {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->double_holders = true;
}

}  // namespace talvex_wallet::test
