/*
 * Runs one implicit-grant request from start to answer. Start() stores the callbacks and the key,
 * builds the authorization URL and hands it to a WebAuthFlow, which reports back through the two
 * delegate methods. OnAuthFlowURLChange() waits for a navigation to the redirect scheme and reads
 * the token from its fragment, while OnAuthFlowFailure() turns a failure into an identity error.
 * Both end the flow with EndFlow() before they answer, so the completion closure runs ahead of the
 * error or success callback. A granted token is put in the profile's token cache before the caller
 * hears of it.
 */
#include "browser/extensions/api/identity/rozido_oauth_token_flow.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/time/time.h"
#include "extensions/browser/api/identity/identity_token_cache.h"
#include "net/base/url_util.h"
#include "redoze/browser/extensions/api/identity/identity_api.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko_extensions {
namespace {

using extensions::IdentityErrorState;
using extensions::WebAuthFlow;

constexpr char kAuthorizationOrigin[] = "https://accounts.rozido.com";
constexpr char kAuthorizationPath[] = "/o/oauth2/v2/auth";

// A function-local static that is never deleted, so no destructor runs at exit. It stays empty
// until a test sets it, and the returned reference is what the setter writes through.
GURL& AuthorizationOriginOverride() {
  static GURL* const origin = new GURL();
  return *origin;
}

// 128 random bits as hexadecimal text.
std::string NewState() {
  // 16 bytes become 32 hexadecimal digits. These need no escaping in a query or fragment, so the
  // returned value can be compared byte for byte.
  std::vector<uint8_t> bytes = base::RandBytesAsVector(16);
  return base::HexEncode(bytes.data(), bytes.size());
}

}  // namespace

// static
GURL RozidoOAuthTokenFlow::AuthorizationOrigin() {
  const GURL& override_origin = AuthorizationOriginOverride();
  return override_origin.is_empty() ? GURL(kAuthorizationOrigin) : override_origin;
}

// static
void RozidoOAuthTokenFlow::SetAuthorizationOriginForTesting(const GURL& origin) {
  AuthorizationOriginOverride() = origin;
}

// static
std::string RozidoOAuthTokenFlow::RedirectAddressForClientId(std::string_view client_id) {
  // An empty identifier leaves no pieces and gives ":/", which is no valid URL. The identifier
  // "file" gives "file:/", which is why Start() also tests for the file scheme.
  std::vector<std::string> pieces =
      base::SplitString(client_id, ".", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  std::reverse(pieces.begin(), pieces.end());
  return base::JoinString(pieces, ".") + ":/";
}

RozidoOAuthTokenFlow::RozidoOAuthTokenFlow() = default;
RozidoOAuthTokenFlow::~RozidoOAuthTokenFlow() = default;

void RozidoOAuthTokenFlow::Start(content::BrowserContext* context, base::OnceClosure completion,
                                 ErrorCallback on_error, SuccessCallback on_success,
                                 const std::string& client_id,
                                 const extensions::ExtensionTokenKey& key, bool interactive,
                                 bool user_gesture) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Kept as a bare pointer and used again when the token is cached, so the profile must outlive
  // the request.
  profile_ = Profile::FromBrowserContext(context);
  // The callbacks are stored before the first check, because Fail() answers through these members.
  completion_ = std::move(completion);
  on_error_ = std::move(on_error);
  on_success_ = std::move(on_success);
  token_key_ = key;

  const GURL redirect_url(RedirectAddressForClientId(client_id));
  if (!redirect_url.is_valid() || redirect_url.SchemeIsHTTPOrHTTPS() ||
      redirect_url.SchemeIsFile()) {
    // An identifier that makes no scheme of its own could never be told
    // from a page's address.
    Fail(IdentityErrorState::kInvalidClientId);
    return;
  }
  // Taken from the parsed URL, so it has GURL's lower-case form, the same form
  // OnAuthFlowURLChange() compares it with.
  redirect_scheme_ = redirect_url.scheme();
  state_ = NewState();

  GURL url = AuthorizationOrigin().Resolve(kAuthorizationPath);
  // AppendQueryParameter() escapes each value: the ":/" that ends the redirect address travels as
  // "%3A%2F".
  url = net::AppendQueryParameter(url, "client_id", client_id);
  url = net::AppendQueryParameter(url, "redirect_uri", redirect_url.spec());
  url = net::AppendQueryParameter(url, "response_type", "token");
  // The key's scopes are kept sorted.
  std::vector<std::string> scopes(token_key_.scopes.begin(), token_key_.scopes.end());
  url = net::AppendQueryParameter(url, "scope", base::JoinString(scopes, " "));
  url = net::AppendQueryParameter(url, "state", state_);
  authorization_url_ = url;

  web_auth_flow_ = std::make_unique<WebAuthFlow>(
      this, profile_, url, interactive ? WebAuthFlow::Mode::kInteractive : WebAuthFlow::Mode::kSilent,
      user_gesture);
  // The flow is stored in its member before it starts, so EndFlow() would find it even if a
  // notification came during this call.
  web_auth_flow_->Start();
}

void RozidoOAuthTokenFlow::OnAuthFlowURLChange(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (url.scheme() != redirect_scheme_) {
    return;  // The authorization pages go on.
  }
  // Reaching the redirect scheme ends the flow whatever the answer says, so the refusals below
  // need no cleanup of their own.
  EndFlow();

  // The three pointers below point into `pairs`, which must stay unchanged while they are used. If
  // a name occurs twice, the last value wins; other names, such as token_type, are ignored.
  base::StringPairs pairs;
  const bool split = base::SplitStringIntoKeyValuePairs(url.ref(), '=', '&', &pairs);
  const std::string* token = nullptr;
  const std::string* expires_in = nullptr;
  const std::string* state = nullptr;
  for (const auto& [name, value] : pairs) {
    if (name == "access_token") {
      token = &value;
    } else if (name == "expires_in") {
      expires_in = &value;
    } else if (name == "state") {
      state = &value;
    }
  }
  // Checked before anything else in the answer is used. A missing state is refused like a wrong
  // one.
  if (!state || *state != state_) {
    LOG(WARNING) << "Identity flow: an answer without this request's state is refused";
    Fail(IdentityErrorState::kTokenNotGranted);
    return;
  }
  int64_t seconds = 0;
  // `split` is false if a pair was malformed. An answer with the right state but no token, such as
  // a refusal by the provider, ends here too, as does a lifetime with trailing text like "3599s".
  if (!split || !token || token->empty() || !expires_in ||
      !base::StringToInt64(*expires_in, &seconds)) {
    Fail(IdentityErrorState::kTokenNotGranted);
    return;
  }
  extensions::IdentityAPI::GetForBrowserContext(profile_)->token_cache()->SetToken(
      token_key_, *token, token_key_.scopes, base::Seconds(seconds));
  if (on_success_) {
    // Dropping the other callback first ensures that only one of the two ever runs.
    on_error_.Reset();
    std::move(on_success_).Run(*token, token_key_.scopes);
  }
}

void RozidoOAuthTokenFlow::OnAuthFlowFailure(WebAuthFlow::Failure failure) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // This value stands for any failure the cases below do not name.
  IdentityErrorState state = IdentityErrorState::kTokenNotGranted;
  switch (failure) {
    case WebAuthFlow::Failure::kWindowClosed:
      state = IdentityErrorState::kUserRejected;
      break;
    case WebAuthFlow::Failure::kInteractionRequired:
      state = IdentityErrorState::kInteractionRequired;
      break;
    case WebAuthFlow::Failure::kLoadFailed:
      state = IdentityErrorState::kPageLoadFailure;
      break;
  }
  EndFlow();
  Fail(state);
}

// A second call does nothing: release() leaves the member null, and running the moved closure
// empties it.
void RozidoOAuthTokenFlow::EndFlow() {
  if (web_auth_flow_) {
    web_auth_flow_.release()->DetachDelegateAndDelete();
  }
  if (completion_) {
    std::move(completion_).Run();
  }
}

void RozidoOAuthTokenFlow::Fail(IdentityErrorState state) {
  // Still set only when Start() refuses the client identifier; after EndFlow() the completion has
  // already run and this is skipped.
  if (completion_) {
    std::move(completion_).Run();
  }
  if (on_error_) {
    on_success_.Reset();
    std::move(on_error_).Run(extensions::IdentityError{state, std::string()});
  }
}

}  // namespace zelko_extensions
