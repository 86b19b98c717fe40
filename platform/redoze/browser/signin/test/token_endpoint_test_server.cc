#include "redoze/browser/signin/test/token_endpoint_test_server.h"

#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/escape.h"
#include "base/strings/string_split.h"
#include "base/values.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace signin {
namespace {

std::string Base64UrlNoPadding(const std::string& bytes) {
  std::string text = base::Base64Encode(bytes);
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

std::string FormValue(const std::string& form, const std::string& key) {
  for (const std::string& pair :
       base::SplitString(form, "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const size_t eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == key) {
      std::string value = pair.substr(eq + 1);
      for (char& c : value) {
        if (c == '+') c = ' ';
      }
      return base::UnescapeURLComponent(value, base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
                                                    base::UnescapeRule::PATH_SEPARATORS);
    }
  }
  return std::string();
}

}  // namespace

TokenEndpointTestServer::TokenEndpointTestServer() = default;
TokenEndpointTestServer::~TokenEndpointTestServer() = default;

bool TokenEndpointTestServer::Start() {
  server_.RegisterRequestHandler(
      base::BindRepeating(&TokenEndpointTestServer::Handle, base::Unretained(this)));
  return server_.Start();
}

GURL TokenEndpointTestServer::token_url() const {
  return server_.GetURL("/token");
}

void TokenEndpointTestServer::SetGrant(const std::string& refresh_token, Grant grant) {
  std::lock_guard<std::mutex> hold(lock_);
  grants_[refresh_token] = std::move(grant);
}

void TokenEndpointTestServer::FailAllWith(int status) {
  std::lock_guard<std::mutex> hold(lock_);
  fail_all_status_ = status;
}

void TokenEndpointTestServer::HangAll() {
  std::lock_guard<std::mutex> hold(lock_);
  hang_all_ = true;
}

std::vector<TokenEndpointTestServer::SeenRequest> TokenEndpointTestServer::requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

// static
std::string TokenEndpointTestServer::MakeIdToken(const std::vector<std::string>& services) {
  base::Value::Dict payload;
  base::Value::List list;
  for (const std::string& service : services) {
    list.Append(service);
  }
  payload.Set("services", std::move(list));
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(std::move(payload)), &json));
  return Base64UrlNoPadding(R"({"alg":"RS256"})") + "." + Base64UrlNoPadding(json) + ".c2ln";
}

std::unique_ptr<net::test_server::HttpResponse> TokenEndpointTestServer::Handle(
    const net::test_server::HttpRequest& request) {
  if (request.GetURL().path() != "/token") {
    return nullptr;
  }
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  std::lock_guard<std::mutex> hold(lock_);
  SeenRequest seen;
  seen.refresh_token = FormValue(request.content, "refresh_token");
  seen.scope = FormValue(request.content, "scope");
  auto content_type = request.headers.find("Content-Type");
  seen.content_type = content_type == request.headers.end() ? "" : content_type->second;
  seen.had_cookie = request.headers.count("Cookie") > 0;
  requests_.push_back(seen);
  if (hang_all_) {
    return std::make_unique<net::test_server::HungResponse>();
  }
  if (fail_all_status_) {
    response->set_code(fail_all_status_);
    return response;
  }
  auto grant = grants_.find(seen.refresh_token);
  base::Value::Dict answer;
  if (grant == grants_.end() || FormValue(request.content, "grant_type") != "refresh_token") {
    response->set_code(400);
    answer.Set("error", "invalid_grant");
  } else if (grant->second.status != 200) {
    response->set_code(grant->second.status);
    answer.Set("error", grant->second.error);
  } else {
    answer.Set("access_token", grant->second.access_token);
    answer.Set("expires_in", grant->second.expires_in);
    answer.Set("token_type", "Bearer");
    if (!grant->second.id_token.empty()) {
      answer.Set("id_token", grant->second.id_token);
    }
  }
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(std::move(answer)), &json));
  response->set_content(json);
  return response;
}

}  // namespace signin
