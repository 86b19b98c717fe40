/*
 * Serves identity.getAuthToken and the per-profile service that holds its token cache. A call
 * settles its client ID, scopes and account first, since the last two form the cache key together
 * with the extension's ID. A cached token is answered at once; otherwise a minter is started and
 * the answer comes later through one of its callbacks. The call owns the minter while the
 * callbacks hold references to the call, so each callback lets the minter go.
 */
#include "redoze/browser/extensions/api/identity/identity_api.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "extensions/browser/api/extensions_api_client.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/features/feature_provider.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"

namespace extensions {
namespace {

constexpr char kSchema[] = R"([{"namespace": "identity", "functions": [
  {"name": "getAuthToken", "type": "function",
   "parameters": [{"name": "details", "type": "object", "optional": true}],
   "returns_async": {"name": "callback", "parameters": [{"name": "result", "type": "object"}]}}
]}])";

// Scopes come out in the set's sorted order, whatever order the extension asked in.
base::Value::List ScopeList(const std::set<std::string>& scopes) {
  base::Value::List list;
  for (const std::string& scope : scopes) {
    list.Append(scope);
  }
  return list;
}

// The texts of `list`; none when it holds anything else.
std::optional<std::set<std::string>> ScopeSet(const base::Value::List& list) {
  // Empty texts are dropped and duplicates merge: ["b", "", "b"] gives {"b"}. An empty list gives
  // an empty set, which callers can tell from the nullopt of a malformed list.
  std::set<std::string> scopes;
  for (const base::Value& scope : list) {
    if (!scope.is_string()) {
      return std::nullopt;
    }
    if (!scope.GetString().empty()) {
      scopes.insert(scope.GetString());
    }
  }
  return scopes;
}

}  // namespace

IdentityAPI::IdentityAPI() = default;
IdentityAPI::~IdentityAPI() = default;

// static
IdentityAPI* IdentityAPI::GetForBrowserContext(content::BrowserContext* context) {
  return static_cast<IdentityAPI*>(
      IdentityAPIFactory::GetInstance()->GetServiceForBrowserContext(context, true));
}

// static
IdentityAPIFactory* IdentityAPIFactory::GetInstance() {
  // Created on first use and never destroyed, so no destructor runs at exit.
  static IdentityAPIFactory* const instance = new IdentityAPIFactory();
  return instance;
}

IdentityAPIFactory::IdentityAPIFactory()
    : ProfileKeyedServiceFactory("IdentityAPI", ProfileSelections::BuildRedirectedToOriginal()) {}

IdentityAPIFactory::~IdentityAPIFactory() = default;

std::unique_ptr<KeyedService> IdentityAPIFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<IdentityAPI>();
}

IdentityGetAuthTokenFunction::~IdentityGetAuthTokenFunction() = default;

// Each check answers with its own error before any later step runs, so the cache and the minter
// only see a call with a client ID and at least one scope.
ExtensionFunction::ResponseAction IdentityGetAuthTokenFunction::Run() {
  content::BrowserContext* context = browser_context();
  if (!extension() || !context) {
    return RespondNow(Error(IdentityErrorText(IdentityErrorState::kTokenNotGranted)));
  }
  // Missing or non-dictionary details count as absent: manifest scopes, not interactive, primary
  // account.
  const base::Value::Dict* details =
      !args().empty() && args()[0].is_dict() ? &args()[0].GetDict() : nullptr;
  const base::Value::Dict* oauth2 = extension()->manifest().FindDict("oauth2");
  const std::string* client_id = oauth2 ? oauth2->FindString("client_id") : nullptr;
  if (!client_id || client_id->empty()) {
    return RespondNow(Error(IdentityErrorText(IdentityErrorState::kInvalidClientId)));
  }
  // The call's scopes, else the manifest's.
  std::optional<std::set<std::string>> scopes;
  // A "scopes" list in the call wins even when empty: {"scopes": []} ends in kEmptyScopes and does
  // not fall back to the manifest. A non-string entry fails validation here, whereas in the
  // manifest's list it leads to kEmptyScopes.
  if (const base::Value::List* asked = details ? details->FindList("scopes") : nullptr) {
    scopes = ScopeSet(*asked);
    EXTENSION_FUNCTION_VALIDATE(scopes);
  } else if (const base::Value::List* listed = oauth2->FindList("scopes")) {
    scopes = ScopeSet(*listed);
  }
  if (!scopes || scopes->empty()) {
    return RespondNow(Error(IdentityErrorText(IdentityErrorState::kEmptyScopes)));
  }
  const bool interactive = details && details->FindBool("interactive").value_or(false);

  // Two calls share a cached token only if extension, account and the whole scope set agree; a
  // token for {"a", "b"} is not found when asking for {"a"}.
  ExtensionTokenKey key;
  key.extension_id = extension()->id();
  key.scopes = std::move(*scopes);
  // An account named by the call must carry an "id". Without an account the primary one is used,
  // and the ID stays empty when there is no identity manager.
  if (const base::Value::Dict* account = details ? details->FindDict("account") : nullptr) {
    const std::string* id = account->FindString("id");
    EXTENSION_FUNCTION_VALIDATE(id);
    key.account_id = *id;
  } else if (signin::IdentityManager* identity =
                 IdentityManagerFactory::GetForBrowserContext(context)) {
    key.account_id = identity->GetPrimaryAccountInfo().account_id;
  }

  IdentityTokenCache* cache = IdentityAPI::GetForBrowserContext(context)->token_cache();
  if (std::optional<IdentityTokenCache::Token> token = cache->GetToken(key)) {
    base::Value::Dict result;
    result.Set("token", token->access_token);
    result.Set("grantedScopes", ScopeList(token->granted_scopes));
    return RespondNow(WithArguments(base::Value(std::move(result))));
  }

  ExtensionsAPIClient* api_client = ExtensionsAPIClient::Get();
  minter_ = api_client ? api_client->CreateIdentityTokenMinter() : nullptr;
  if (!minter_) {
    return RespondNow(Error(IdentityErrorText(IdentityErrorState::kTokenNotGranted)));
  }
  // The callbacks keep this call alive until the minting ends.
  scoped_refptr<IdentityGetAuthTokenFunction> self(this);
  // minter_ must be set before Start, so that a callback run from inside it finds the minter to
  // release.
  minter_->Start(context, base::BindOnce(&IdentityGetAuthTokenFunction::OnMintCompleted, self),
                 base::BindOnce(&IdentityGetAuthTokenFunction::OnMintFailed, self),
                 base::BindOnce(&IdentityGetAuthTokenFunction::OnMintSucceeded, self),
                 *client_id, key, interactive, user_gesture());
  return RespondLater();
}

void IdentityGetAuthTokenFunction::OnMintCompleted() {
  // The minter answers next, from inside its own call: it goes afterwards.
  ReleaseMinter();
}

void IdentityGetAuthTokenFunction::OnMintFailed(const IdentityError& error) {
  ReleaseMinter();
  Respond(Error(IdentityErrorText(error.state)));
}

void IdentityGetAuthTokenFunction::OnMintSucceeded(const std::string& access_token,
                                                   const std::set<std::string>& granted_scopes) {
  // Does nothing if OnMintCompleted has already released the minter.
  ReleaseMinter();
  base::Value::Dict result;
  result.Set("token", access_token);
  result.Set("grantedScopes", ScopeList(granted_scopes));
  Respond(WithArguments(base::Value(std::move(result))));
}

// Deletion is posted because the minter may still be on the stack, running the callback that led
// here. The move leaves minter_ null, so repeated calls are harmless.
void IdentityGetAuthTokenFunction::ReleaseMinter() {
  if (minter_) {
    base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(minter_));
  }
}

const char* IdentityAPISchema() {
  return kSchema;
}

// The API row depends on the permission row of the same name added below, so the namespace is
// available only to extensions holding that permission, and only in privileged extension contexts.
void AddIdentityAPIFeatures(FeatureProvider* provider) {
  auto feature = std::make_unique<SimpleFeature>("identity");
  feature->set_contexts({ContextType::kPrivilegedExtension});
  feature->set_dependencies({"permission:identity"});
  provider->AddFeature(std::move(feature));
}

void AddIdentityPermissionFeatures(FeatureProvider* provider) {
  auto feature = std::make_unique<SimpleFeature>("identity");
  feature->set_extension_types({Extension::Type::kExtension});
  provider->AddFeature(std::move(feature));
}

}  // namespace extensions
