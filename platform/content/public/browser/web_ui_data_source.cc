/*
 * Keeps a table of page sources for each browser context and works out what a source answers a
 * request with. CreateAndAdd puts a source in the table, the caller then fills it through the
 * setters, and Find hands it back by the same host. GetResource tries the strings script first,
 * then an exact path, then the default. The strings and the policy text are built afresh at each
 * call, so a value set later shows in the next answer.
 */
#include "content/public/browser/web_ui_data_source.h"

#include "content/browser/webui/web_ui_url_loader_factory.h"

#include <memory>

#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"
#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"
#include "ui/base/resource/resource_bundle.h"

namespace content {
namespace {

const char kDataSourcesKey[] = "content::WebUIDataSources";

// The sources one browser context keeps, by host.
struct DataSources : base::SupportsUserData::Data {
  std::map<std::string, std::unique_ptr<WebUIDataSource>, std::less<>> by_host;
};

// With `create` false this leaves the context untouched and returns null when it has no table yet,
// so a mere lookup adds nothing.
DataSources* SourcesOf(BrowserContext* context, bool create) {
  auto* sources = static_cast<DataSources*>(context->GetUserData(kDataSourcesKey));
  if (!sources && create) {
    auto made = std::make_unique<DataSources>();
    // The pointer is taken before the move, which leaves `made` empty; the context owns the table
    // from then on.
    sources = made.get();
    context->SetUserData(kDataSourcesKey, std::move(made));
  }
  return sources;
}

// The page's view of its strings: `loadTimeData.getString(key)` and friends;
// a key the page never got reads as undefined.
constexpr char kStringsScriptHead[] =
    "var loadTimeData = {\n"
    "  data: ";
constexpr char kStringsScriptTail[] =
    ",\n"
    "  getValue(key) { return this.data[key]; },\n"
    "  getString(key) { return this.data[key]; },\n"
    "  getBoolean(key) { return this.data[key]; },\n"
    "  getInteger(key) { return this.data[key]; },\n"
    "  valueExists(key) { return key in this.data; },\n"
    "};\n";

}  // namespace

// static
WebUIDataSource* WebUIDataSource::CreateAndAdd(BrowserContext* context, const std::string& host) {
  auto source = std::make_unique<WebUIDataSource>(host);
  WebUIDataSource* raw = source.get();
  // Storing over an earlier source for the host destroys it, so pointers to it from CreateAndAdd
  // or Find must not be used afterwards.
  SourcesOf(context, /*create=*/true)->by_host[host] = std::move(source);
  return raw;
}

// static
WebUIDataSource* WebUIDataSource::Find(BrowserContext* context, std::string_view host) {
  DataSources* sources = context ? SourcesOf(context, /*create=*/false) : nullptr;
  if (!sources) {
    return nullptr;
  }
  auto it = sources->by_host.find(host);
  return it == sources->by_host.end() ? nullptr : it->second.get();
}

WebUIDataSource::WebUIDataSource(std::string host) : host_(std::move(host)) {}

WebUIDataSource::~WebUIDataSource() = default;

void WebUIDataSource::Put(std::string_view key, Value value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A linear search over a vector, not a map, keeps the order in which keys were first added; a
  // repeated key changes its value, and even its type, in place.
  for (auto& [existing, old_value] : strings_) {
    if (existing == key) {
      old_value = std::move(value);
      return;
    }
  }
  strings_.emplace_back(std::string(key), std::move(value));
}

void WebUIDataSource::AddString(std::string_view key, std::string value) {
  Put(key, std::move(value));
}

void WebUIDataSource::AddString(std::string_view key, std::u16string_view value) {
  Put(key, base::UTF16ToUTF8(value));
}

void WebUIDataSource::AddLocalizedString(std::string_view key, int message_id) {
  Put(key, LocalizedMessage{message_id});
}

void WebUIDataSource::OverrideContentSecurityPolicy(CSPDirectiveName directive,
                                                    std::string value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  csp_overrides_[directive] = std::move(value);
}

// static
std::string WebUIDataSource::KeyFor(const GURL& url) {
  if (url.SchemeIs(WebUIURLLoaderFactory::kScheme)) {
    return url.host();
  }
  if (url.SchemeIs(WebUIURLLoaderFactory::kUntrustedScheme) && url.has_host()) {
    return std::string(WebUIURLLoaderFactory::kUntrustedScheme) + "://" + url.host() + "/";
  }
  return std::string();
}

void WebUIDataSource::AddFrameAncestor(const GURL& url) {
  const url::Origin origin = url::Origin::Create(url);
  // An opaque origin, such as that of a data: URL, equals no origin made from another URL, so it
  // could match no ancestor.
  if (!origin.opaque()) {
    frame_ancestors_.push_back(origin);
  }
}

std::string WebUIDataSource::GetContentSecurityPolicy() const {
  std::string policy;
  // The map sorts by enum value, so setting kImgSrc before kScriptSrc still puts the script
  // directive first. Only a space is added between values, so each must bring its own closing
  // semicolon. An empty value drops its directive, and is skipped before the separator so that no
  // double space appears.
  for (const auto& [directive, value] : csp_overrides_) {
    if (value.empty()) {
      continue;
    }
    if (!policy.empty()) {
      policy += ' ';
    }
    policy += value;
  }
  return policy;
}

void WebUIDataSource::AddBoolean(std::string_view key, bool value) {
  Put(key, value);
}

void WebUIDataSource::AddInteger(std::string_view key, int value) {
  Put(key, value);
}

void WebUIDataSource::AddResourcePath(std::string_view path, int resource_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  resources_.insert_or_assign(std::string(path), Resource(resource_id));
}

void WebUIDataSource::AddResourceContent(std::string_view path, std::string content) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  resources_.insert_or_assign(std::string(path), Resource(std::move(content)));
}

void WebUIDataSource::SetDefaultResource(int resource_id) {
  default_resource_ = Resource(resource_id);
}

void WebUIDataSource::SetDefaultContent(std::string content) {
  default_resource_ = Resource(std::move(content));
}

base::Value::Dict WebUIDataSource::GetLoadTimeData() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::Value::Dict data;
  for (const auto& [key, value] : strings_) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      data.Set(key, *text);
    } else if (const auto* message = std::get_if<LocalizedMessage>(&value)) {
      data.Set(key, ui::ResourceBundle::HasSharedInstance()
                        ? base::UTF16ToUTF8(ui::ResourceBundle::GetSharedInstance()
                                                .GetLocalizedString(message->message_id))
                        : std::string());
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      data.Set(key, *flag);
    } else {
      // Only int is left here; a new alternative in Value needs its own branch above, or std::get
      // fails on it.
      data.Set(key, std::get<int>(value));
    }
  }
  return data;
}

// static
std::string WebUIDataSource::ResourceBytes(const Resource& resource) {
  if (const auto* content = std::get_if<std::string>(&resource)) {
    return *content;
  }
  if (!ui::ResourceBundle::HasSharedInstance()) {
    // GetResource passes this on as an empty body, which is not the same as its "not found"
    // answer.
    return std::string();
  }
  return std::string(
      ui::ResourceBundle::GetSharedInstance().GetRawDataResource(std::get<int>(resource)));
}

std::optional<std::string> WebUIDataSource::GetResource(std::string_view path) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Checked before the map, so a resource added under this path is never served. If the JSON
  // cannot be written, the page still gets a working script with no keys.
  if (path == kStringsPath) {
    return kStringsScriptHead + base::WriteJson(GetLoadTimeData()).value_or("{}") +
           kStringsScriptTail;
  }
  auto it = resources_.find(path);
  if (it != resources_.end()) {
    return ResourceBytes(it->second);
  }
  // Once a default is set, no path is reported as not found: a mistyped script name gets the
  // default's bytes too.
  if (default_resource_) {
    return ResourceBytes(*default_resource_);
  }
  return std::nullopt;
}

// static
std::string WebUIDataSource::GetMimeType(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".js", "text/javascript"}, {".css", "text/css"},      {".json", "application/json"},
      {".svg", "image/svg+xml"},  {".png", "image/png"},     {".html", "text/html"},
      {".gif", "image/gif"},      {".ico", "image/x-icon"},
  };
  for (const auto& [extension, type] : kTypes) {
    // The match is case-sensitive, so "app.js" is a script but "app.JS" falls through to HTML, as
    // does the empty path.
    if (path.ends_with(extension)) {
      return std::string(type);
    }
  }
  return "text/html";
}

}  // namespace content
