/*
 * Builds the update-check request and posts it to the configured URLs one after another until one
 * gives a final answer. CheckForUpdates stores the context and callback and builds the body,
 * SendNext starts a load, and OnResponse either ends the check through Finish or goes back to
 * SendNext. A parsed response, an unparsable one and a server's request for a pause end the check;
 * other failures move on to the next URL. The URL position is not reset, so an instance serves one
 * check.
 */
#include "components/update_client/update_checker.h"

#include <algorithm>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/rand_util.h"
#include "base/sequence_checker.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "components/update_client/configurator.h"
#include "components/update_client/persisted_data.h"
#include "components/update_client/update_context.h"

namespace update_client {
namespace {

constexpr net::NetworkTrafficAnnotationTag kTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("component_updater_update_check", R"(
      semantics { description: "Asks the update server whether newer versions of the
        browser's data components exist." trigger: "Periodic and on-demand checks."
        data: "Component ids and installed versions; no user data." }
      policy { cookies_allowed: NO })");

// A longer body counts as a failed load.
constexpr size_t kMaxResponseSize = 4 * 1024 * 1024;
constexpr int kMaxRetryAfterSec = 24 * 60 * 60;

// Formats 16 random bytes as 32 hex digits in groups of 8, 4, 4, 4 and 12, with dashes and braces:
// 38 characters.
std::string NewRequestId() {
  const std::string bytes = base::RandBytesAsString(16);
  std::string hex;
  // Unsigned, because a negative char shifted right would index before the table.
  for (unsigned char c : bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20) + "}";
}

class UpdateCheckerImpl : public UpdateChecker {
 public:
  UpdateCheckerImpl(scoped_refptr<Configurator> config, PersistedData* persisted_data)
      : config_(std::move(config)), persisted_data_(persisted_data) {}
  ~UpdateCheckerImpl() override = default;

  void CheckForUpdates(scoped_refptr<UpdateContext> context,
                       const std::map<std::string, std::string>& additional_attributes,
                       UpdateCheckCallback callback) override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    context_ = std::move(context);
    callback_ = std::move(callback);
    // Built once, so the URLs tried get the same body and request id.
    request_body_ = BuildUpdateCheckRequest(*config_, *context_, additional_attributes);
    urls_ = config_->UpdateUrl();
    SendNext();
  }

 private:
  void SendNext() {
    if (next_url_ >= urls_.size()) {
      // With no URLs nothing was sent and `last_error_` is still 0, hence the general code;
      // otherwise the last URL's error is reported.
      Finish(std::nullopt, ErrorCategory::kUpdateCheck,
             last_error_ ? last_error_ : static_cast<int>(ProtocolError::URL_FETCHER_FAILED), 0);
      return;
    }
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = urls_[next_url_++];
    request->method = "POST";
    request->credentials_mode = network::mojom::CredentialsMode::kOmit;
    const std::vector<std::string>& ids = context_->components_to_check_for_updates;
    std::string app_ids;
    // Caps the header, not the request: the body is not cut at this number.
    for (size_t i = 0; i < ids.size() && i < kMaxAppIdsInHeader; ++i) {
      app_ids += (i ? "," : "") + ids[i];
    }
    std::map<std::string, std::string> headers = {
        {kHeaderUpdater, config_->GetProdId() + "-" + config_->GetBrowserVersion().GetString()},
        {kHeaderInteractivity, context_->is_foreground ? "fg" : "bg"},
        {kHeaderAppId, app_ids},
    };
    // Configurator headers replace the ones above when the names are equal.
    for (const auto& [name, value] : config_->ExtraRequestHeaders()) {
      headers[name] = value;
    }
    for (const auto& [name, value] : headers) {
      request->headers.SetHeader(name, value);
    }
    loader_ = network::SimpleURLLoader::Create(std::move(request), kTrafficAnnotation);
    loader_->AttachStringForUpload(request_body_, "application/json");
    // Without this an HTTP error would come back as a failed load with no body, and a status such
    // as 503 would not reach `last_error_`.
    loader_->SetAllowHttpErrorResults(true);
    // The weak pointer drops the reply if the checker is deleted while loading.
    loader_->DownloadToString(
        config_->GetURLLoaderFactory().get(),
        base::BindOnce(&UpdateCheckerImpl::OnResponse, weak_factory_.GetWeakPtr()),
        kMaxResponseSize);
  }

  void OnResponse(std::optional<std::string> body) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // The error and headers belong to the loader, so they are read before it is reset.
    const int net_error = loader_->NetError();
    int response_code = -1;
    int retry_after = 0;
    if (const auto* head = loader_->ResponseInfo(); head && head->headers) {
      response_code = head->headers->response_code();
      if (auto value = head->headers->GetNormalizedHeader("X-Retry-After")) {
        int seconds = 0;
        // Zero, negative and unreadable values are ignored; 100000 is cut to 86400, one day.
        if (base::StringToInt(*value, &seconds) && seconds > 0) {
          retry_after = std::min(seconds, kMaxRetryAfterSec);
        }
      }
    }
    loader_.reset();
    if (net_error != net::OK || !body) {
      last_error_ = net_error != net::OK ? net_error : static_cast<int>(ProtocolError::INTERNAL);
    } else if (response_code != 200) {
      last_error_ = response_code;
    } else {
      ProtocolParser parser;
      // An unparsable 200 response ends the check: the remaining URLs are not tried.
      if (!parser.Parse(*body)) {
        LOG(WARNING) << "update response not parsed: " << parser.errors();
        Finish(std::nullopt, ErrorCategory::kUpdateCheck,
               static_cast<int>(ProtocolError::PARSE_FAILED), retry_after);
        return;
      }
      if (persisted_data_) {
        // Stores the server's day for the ids asked about, whatever status each got; it goes out
        // as "r" in the next ping.
        persisted_data_->SetDateLastData(context_->components_to_check_for_updates,
                                         parser.results().daystart_elapsed_days);
      }
      Finish(parser.results(), ErrorCategory::kNone, 0, retry_after);
      return;
    }
    // A server that asks for a pause gets it; otherwise try the next URL.
    if (retry_after > 0) {
      // For example, a 503 with X-Retry-After: 60 reports 503 and 60, and the next URL is not
      // contacted.
      Finish(std::nullopt, ErrorCategory::kUpdateCheck, last_error_, retry_after);
      return;
    }
    SendNext();
  }

  // Posts the callback rather than running it, so it never runs inside CheckForUpdates and may
  // delete the checker. The task owns the callback and runs even if the checker is gone by then. A
  // check may come here once, as the callback is moved out, so callers return right after.
  void Finish(std::optional<ProtocolParser::Results> results, ErrorCategory category, int error,
              int retry_after) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback_), std::move(results), category, error,
                                  retry_after));
  }

  const scoped_refptr<Configurator> config_;
  // Not owned, so it must outlive the checker. Null turns off storing the day count.
  PersistedData* const persisted_data_;
  scoped_refptr<UpdateContext> context_;
  UpdateCheckCallback callback_;
  std::string request_body_;
  std::vector<GURL> urls_;
  size_t next_url_ = 0;
  // From the last failed URL: a net error (negative), an HTTP status or a ProtocolError value.
  int last_error_ = 0;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  SEQUENCE_CHECKER(sequence_checker_);
  // Declared last so that weak pointers are invalidated before the other members go.
  base::WeakPtrFactory<UpdateCheckerImpl> weak_factory_{this};
};

}  // namespace

// Later Set calls replace earlier ones, and the order below matters for that: additional
// attributes win over configurator parameters, and both win over the fixed fields, but "os" and
// "app" are set after them and cannot be replaced.
std::string BuildUpdateCheckRequest(const Configurator& config, const UpdateContext& context,
                                    const std::map<std::string, std::string>& additional_attributes) {
  base::Value::Dict request;
  request.Set("@os", "mac");
  request.Set("@updater", config.GetProdId());
  request.Set("acceptformat", "crx3");
  request.Set("dedup", "cr");
  request.Set("dlpref", config.GetDownloadPreference());
  request.Set("ismachine", !config.IsPerUserInstall());
  // No value means unknown, and the key is left out rather than sent as false.
  if (std::optional<bool> managed = config.IsMachineExternallyManaged()) {
    request.Set("domainjoined", *managed);
  }
  request.Set("prodchannel", config.GetChannel());
  request.Set("prodversion", config.GetBrowserVersion().GetString());
  request.Set("protocol", "3.1");
  request.Set("requestid", NewRequestId());
  request.Set("sessionid", context.session_id);
  request.Set("updaterchannel", config.GetChannel());
  request.Set("updaterversion", config.GetBrowserVersion().GetString());
  for (const auto& [name, value] : config.ExtraRequestParams()) {
    request.Set(name, value);
  }
  for (const auto& [name, value] : additional_attributes) {
    request.Set(name, value);
  }
  request.Set("os", base::Value::Dict().Set("platform", config.GetOSLongName()));
  if (UpdaterStateProvider provider = config.GetUpdaterStateProvider()) {
    UpdaterStateAttributes attributes = provider.Run(!config.IsPerUserInstall());
    if (!attributes.empty()) {
      base::Value::Dict updater;
      for (const auto& [name, value] : attributes) {
        updater.Set(name, value);
      }
      request.Set("updater", std::move(updater));
    }
  }
  base::Value::List apps;
  for (const std::string& id : context.components_to_check_for_updates) {
    auto it = context.components.find(id);
    // An id without component data is skipped, so the body can list fewer apps than the header
    // names.
    if (it == context.components.end() || !it->second->crx_component) {
      continue;
    }
    const Component& component = *it->second;
    base::Value::Dict app;
    app.Set("appid", id);
    app.Set("version", component.previous_version.IsValid()
                           ? component.previous_version.GetString()
                           : std::string("0.0.0.0"));
    app.Set("lang", config.GetLang());
    app.Set("enabled", component.crx_component->updates_enabled);
    if (!component.previous_fp.empty()) {
      app.Set("packages", base::Value::Dict().Set(
                              "package", base::Value::List().Append(
                                             base::Value::Dict().Set("fp", component.previous_fp))));
    }
    // Installer attributes can replace the app fields set above, but not "updatecheck", which
    // follows.
    for (const auto& [name, value] : component.crx_component->installer_attributes) {
      app.Set(name, value);
    }
    app.Set("updatecheck", base::Value::Dict());
    if (context.persisted_data) {
      // -2 goes out when no day was stored for the id.
      app.Set("ping", base::Value::Dict().Set(
                          "r", context.persisted_data->GetDateLastRollCall(id)));
    }
    apps.Append(std::move(app));
  }
  request.Set("app", std::move(apps));
  base::Value::Dict root;
  root.Set("request", std::move(request));
  return base::WriteJson(root).value_or("{}");
}

// static
std::unique_ptr<UpdateChecker> UpdateChecker::Create(scoped_refptr<Configurator> config,
                                                     PersistedData* persisted_data) {
  return std::make_unique<UpdateCheckerImpl>(std::move(config), persisted_data);
}

}  // namespace update_client
