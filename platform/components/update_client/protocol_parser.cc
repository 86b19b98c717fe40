/*
 * Turns an update-check response into Results, with one Result per app that has an id. Parse
 * strips the optional prefix line, reads the JSON, checks the envelope and protocol, then hands an
 * app's "updatecheck" to ParseUpdateCheck. Trouble in the envelope makes Parse return false;
 * trouble in one app becomes status "error-internal" for that app and leaves the others intact.
 * Missing or mistyped strings read as empty, which is tested for where a value is required.
 */
#include "components/update_client/protocol_parser.h"

#include "base/json/json_reader.h"
#include "base/values.h"

namespace update_client {

ProtocolParser::Result::Result() = default;
ProtocolParser::Result::Result(const Result&) = default;
ProtocolParser::Result& ProtocolParser::Result::operator=(const Result&) = default;
ProtocolParser::Result::~Result() = default;
ProtocolParser::Results::Results() = default;
ProtocolParser::Results::Results(const Results&) = default;
ProtocolParser::Results& ProtocolParser::Results::operator=(const Results&) = default;
ProtocolParser::Results::~Results() = default;

namespace {

constexpr std::string_view kSafePrefix = ")]}'";

std::string StringOr(const base::Value::Dict& dict, std::string_view key) {
  const std::string* value = dict.FindString(key);
  return value ? *value : std::string();
}

// `list_or_object`: the protocol allows one object where a list is meant.
template <typename Fn>
void ForEachDict(const base::Value* list_or_object, Fn fn) {
  // An absent value means no calls, and so does one that is neither object nor list; list items
  // that are not objects are skipped.
  if (!list_or_object) {
    return;
  }
  if (list_or_object->is_dict()) {
    fn(list_or_object->GetDict());
    return;
  }
  if (!list_or_object->is_list()) {
    return;
  }
  for (const base::Value& item : list_or_object->GetList()) {
    if (item.is_dict()) {
      fn(item.GetDict());
    }
  }
}

// Returns true for a status other than "ok" as well, with URLs and manifest left empty. On false,
// `result` keeps what was read so far, and the caller replaces its status.
bool ParseUpdateCheck(const base::Value::Dict& update_check, ProtocolParser::Result* result,
                      std::string* error) {
  result->status = StringOr(update_check, "status");
  if (result->status.empty()) {
    *error = "missing status";
    return false;
  }
  if (result->status != "ok") {
    return true;
  }
  if (const base::Value::Dict* urls = update_check.FindDict("urls")) {
    ForEachDict(urls->Find("url"), [&](const base::Value::Dict& url) {
      GURL codebase(StringOr(url, "codebase"));
      // A bad codebase is dropped alone; the check fails further down if none is left.
      if (codebase.is_valid()) {
        result->crx_urls.push_back(codebase);
      }
    });
  }
  const base::Value::Dict* manifest = update_check.FindDict("manifest");
  if (!manifest) {
    *error = "missing manifest";
    return false;
  }
  result->manifest.version = StringOr(*manifest, "version");
  if (const base::Value::Dict* packages = manifest->FindDict("packages")) {
    ForEachDict(packages->Find("package"), [&](const base::Value::Dict& package) {
      ProtocolParser::Result::Manifest::Package entry;
      entry.name = StringOr(package, "name");
      entry.hash_sha256 = StringOr(package, "hash_sha256");
      entry.fingerprint = StringOr(package, "fp");
      if (const base::Value* size = package.Find("size")) {
        // The JSON reader yields an int for what fits 32 bits and a double beyond, so 3000000000
        // arrives as a double. Below 1e15 a double holds whole numbers exactly and the cast is in
        // range; other values leave the size at 0.
        if (size->is_int()) {
          entry.size = size->GetInt();
        } else if (size->is_double() && size->GetDouble() >= 0 && size->GetDouble() < 1e15) {
          entry.size = static_cast<int64_t>(size->GetDouble());
        }
      }
      result->manifest.packages.push_back(std::move(entry));
    });
  }
  if (result->crx_urls.empty()) {
    *error = "no urls";
    return false;
  }
  if (result->manifest.packages.empty() || result->manifest.packages.front().name.empty()) {
    *error = "no package";
    return false;
  }
  return true;
}

}  // namespace

bool ProtocolParser::Parse(std::string_view response) {
  // Clears what an earlier call left, so a failed parse leaves no old results behind.
  results_ = Results();
  errors_.clear();
  if (response.substr(0, kSafePrefix.size()) == kSafePrefix) {
    const size_t line_end = response.find('\n');
    // The newline stays in the text, where JSON takes it as white space. A prefix without a
    // newline leaves empty text, which fails below.
    response = line_end == std::string_view::npos ? std::string_view() : response.substr(line_end);
  }
  std::optional<base::Value::Dict> root = base::JSONReader::ReadDict(response);
  if (!root) {
    errors_ = "not a JSON object";
    return false;
  }
  const base::Value::Dict* body = root->FindDict("response");
  if (!body) {
    errors_ = "missing response";
    return false;
  }
  if (StringOr(*body, "protocol") != "3.1") {
    errors_ = "unknown protocol";
    return false;
  }
  if (const base::Value::Dict* daystart = body->FindDict("daystart")) {
    // -1 stands for a missing count; PersistedData::SetDateLastData ignores negative days.
    results_.daystart_elapsed_seconds = daystart->FindInt("elapsed_seconds").value_or(-1);
    results_.daystart_elapsed_days = daystart->FindInt("elapsed_days").value_or(-1);
  }
  if (const base::Value::Dict* requirements = body->FindDict("systemrequirements")) {
    results_.system_requirements.platform = StringOr(*requirements, "platform");
    results_.system_requirements.arch = StringOr(*requirements, "arch");
    results_.system_requirements.min_os_version = StringOr(*requirements, "min_os_version");
  }
  ForEachDict(body->Find("app"), [&](const base::Value::Dict& app) {
    Result result;
    result.extension_id = StringOr(app, "appid");
    if (result.extension_id.empty()) {
      return;
    }
    const std::string app_status = StringOr(app, "status");
    // An app-level error such as "error-unknownApplication" becomes the status and the update
    // check is not read; a missing app status counts as ok.
    if (!app_status.empty() && app_status != "ok") {
      result.status = app_status;
      results_.list.push_back(std::move(result));
      return;
    }
    const base::Value::Dict* update_check = app.FindDict("updatecheck");
    std::string error;
    if (!update_check) {
      result.status = "error-internal";
    } else if (!ParseUpdateCheck(*update_check, &result, &error)) {
      result.status = "error-internal";
      // Parse still returns true here, so errors() can hold text after a success; with several bad
      // apps the last text wins.
      errors_ = error;
    }
    results_.list.push_back(std::move(result));
  });
  return true;
}

}  // namespace update_client
