/*
 * Writes the client-hint headers of requests and remembers which extra hints each origin asked
 * for. PersistAcceptCH() keeps the names it knows from a response and stores them under the
 * response's origin in AcceptedHints, which hangs off the browser context as user data.
 * AddRequestHeaders() later looks up the request's origin in the same place. Both do nothing for a
 * null context or a URL that is not potentially trustworthy.
 */
#include "content/browser/client_hints/client_hints.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"
#include "content/public/common/user_agent_metadata.h"
#include "net/http/http_request_headers.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
namespace {

// The high-entropy hints a site may ask for, in lower case.
constexpr const char* kHighEntropyHints[] = {
    "sec-ch-ua-full-version-list", "sec-ch-ua-full-version", "sec-ch-ua-platform-version",
    "sec-ch-ua-arch",              "sec-ch-ua-bitness",      "sec-ch-ua-model",
};
// An origin names at most this many hints; a longer header is cut there.
constexpr size_t kMaxHintsPerOrigin = 32;

// The origins' opt-ins of one context.
class AcceptedHints : public base::SupportsUserData::Data {
 public:
  // Finds the context's record or makes an empty one on first use. The context owns it, so the
  // reference must not be kept past the context's life.
  static AcceptedHints& Of(BrowserContext* context) {
    // Only the address of this static serves as the key, so its value does not matter.
    static const char kKey = 0;
    auto* hints = static_cast<AcceptedHints*>(context->GetUserData(&kKey));
    if (!hints) {
      auto made = std::make_unique<AcceptedHints>();
      hints = made.get();
      context->SetUserData(&kKey, std::move(made));
    }
    return *hints;
  }

  // Names are in lower case, and an origin with no opt-ins has no entry: PersistAcceptCH() erases
  // it rather than storing an empty set.
  std::map<url::Origin, std::set<std::string>> by_origin;
};

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

// static
std::string ClientHints::SerializeBrandList(const std::vector<UserAgentBrandVersion>& brands) {
  // Brands "A" version "1" and "B" version "2" become "A";v="1", "B";v="2". An empty list gives an
  // empty string.
  std::vector<std::string> parts;
  for (const UserAgentBrandVersion& brand : brands) {
    parts.push_back(Quoted(brand.brand) + ";v=" + Quoted(brand.version));
  }
  return base::JoinString(parts, ", ");
}

// static
void ClientHints::AddRequestHeaders(BrowserContext* context, const GURL& url,
                                    const url::Origin& top_frame_origin,
                                    net::HttpRequestHeaders* headers) {
  ContentClient* content_client = GetContentClient();
  ContentBrowserClient* client = content_client ? content_client->browser() : nullptr;
  if (!client || !context || !network::IsUrlPotentiallyTrustworthy(url)) {
    return;
  }
  const UserAgentMetadata metadata = client->GetUserAgentMetadata();
  // 1. The low-entropy hints, on every request.
  headers->SetHeader("Sec-CH-UA", SerializeBrandList(metadata.brand_version_list));
  // "?1" and "?0" are how structured headers write true and false.
  headers->SetHeader("Sec-CH-UA-Mobile", metadata.mobile ? "?1" : "?0");
  headers->SetHeader("Sec-CH-UA-Platform", Quoted(metadata.platform));
  // 2. What the page's origin asked for, on that origin's own requests.
  const url::Origin origin = url::Origin::Create(url);
  // The low-entropy headers are already set by now, so a request to another origin than the top
  // frame's still carries those and merely stops here.
  if (!origin.IsSameOriginWith(top_frame_origin)) {
    return;
  }
  const AcceptedHints& accepted = AcceptedHints::Of(context);
  auto it = accepted.by_origin.find(origin);
  if (it == accepted.by_origin.end()) {
    return;
  }
  const std::set<std::string>& wanted = it->second;
  // Sets a header only if the origin opted in. The name is lower-cased for the lookup, as the
  // stored names are, but is sent in the case given.
  const auto add = [&](const char* name, const std::string& value) {
    if (wanted.count(base::ToLowerASCII(name))) {
      headers->SetHeader(name, value);
    }
  };
  add("Sec-CH-UA-Full-Version-List", SerializeBrandList(metadata.brand_full_version_list));
  add("Sec-CH-UA-Full-Version", Quoted(metadata.full_version));
  add("Sec-CH-UA-Platform-Version", Quoted(metadata.platform_version));
  add("Sec-CH-UA-Arch", Quoted(metadata.architecture));
  add("Sec-CH-UA-Bitness", Quoted(metadata.bitness));
  add("Sec-CH-UA-Model", Quoted(metadata.model));
}

// static
void ClientHints::PersistAcceptCH(BrowserContext* context, const GURL& url,
                                  const net::HttpResponseHeaders& headers) {
  if (!context || !network::IsUrlPotentiallyTrustworthy(url)) {
    return;
  }
  // A response without the header leaves earlier opt-ins as they were; only one that has it can
  // change them.
  const std::optional<std::string> accept_ch = headers.GetNormalizedHeader("Accept-CH");
  if (!accept_ch) {
    return;
  }
  std::set<std::string> wanted;
  for (const std::string& name : base::SplitString(*accept_ch, ",", base::TRIM_WHITESPACE,
                                                   base::SPLIT_WANT_NONEMPTY)) {
    if (wanted.size() >= kMaxHintsPerOrigin) {
      break;
    }
    // Names match in any letter case, and unknown ones are skipped: "Sec-CH-UA-Arch, Foo" leaves
    // just "sec-ch-ua-arch".
    const std::string lower = base::ToLowerASCII(name);
    for (const char* known : kHighEntropyHints) {
      if (lower == known) {
        wanted.insert(lower);
      }
    }
  }
  AcceptedHints& accepted = AcceptedHints::Of(context);
  const url::Origin origin = url::Origin::Create(url);
  // The new set replaces the old one and is not merged with it. A header naming only unknown hints
  // ends up here too, and so withdraws the origin's opt-ins.
  if (wanted.empty()) {
    accepted.by_origin.erase(origin);
  } else {
    accepted.by_origin[origin] = std::move(wanted);
  }
}

}  // namespace content
