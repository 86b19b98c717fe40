#include "redoze/browser/shell_integration/shell_integration.h"

#include <mutex>
#include <optional>

#include "base/apple/bundle_locations.h"
#include "base/apple/library_directories.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"

namespace {

constexpr size_t kMaxRecordSize = 1024 * 1024;

std::optional<base::FilePath> PreferencesFile(const char* name) {
  base::FilePath library;
  if (!base::apple::GetLibraryDirectory(base::apple::LibraryDomain::kUser, &library)) {
    return std::nullopt;
  }
  return library.Append("Preferences").Append(name);
}

base::Value::Dict ReadRecord(const base::FilePath& path) {
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(path, &text, kMaxRecordSize)) {
    return base::Value::Dict();
  }
  std::optional<base::Value::Dict> record = base::JSONReader::ReadDict(text);
  return record ? std::move(*record) : base::Value::Dict();
}

bool WriteRecord(const base::FilePath& path, const base::Value::Dict& record) {
  std::optional<std::string> text = base::WriteJson(record);
  return text && base::CreateDirectory(path.DirName()) && base::WriteFile(path, *text);
}

}  // namespace

namespace shell_integration {
namespace {

constexpr char kLaunchServicesRecord[] = "com.apple.LaunchServices.json";

// Makes `bundle_id` the handler of every scheme in `schemes`. Workers of
// two schemes may write at once: one change at a time, or one would undo
// the other.
bool SetHandlers(std::initializer_list<const char*> schemes, const std::string& bundle_id) {
  std::optional<base::FilePath> path = PreferencesFile(kLaunchServicesRecord);
  if (!path || bundle_id.empty()) {
    return false;
  }
  static std::mutex* record_lock = new std::mutex();
  std::lock_guard<std::mutex> hold(*record_lock);
  base::Value::Dict record = ReadRecord(*path);
  for (const char* scheme : schemes) {
    record.Set(scheme, bundle_id);
  }
  return WriteRecord(*path, record);
}

}  // namespace

DefaultWebClientState GetDefaultBrowserForBundle(const std::string& bundle_id) {
  std::optional<base::FilePath> path = PreferencesFile(kLaunchServicesRecord);
  if (!path || bundle_id.empty()) {
    return UNKNOWN_DEFAULT;
  }
  const base::Value::Dict record = ReadRecord(*path);
  const std::string* http = record.FindString("http");
  const std::string* https = record.FindString("https");
  if (!http && !https) {
    return UNKNOWN_DEFAULT;
  }
  return http && https && *http == bundle_id && *https == bundle_id ? IS_DEFAULT : NOT_DEFAULT;
}

DefaultWebClientState GetDefaultBrowser() {
  return GetDefaultBrowserForBundle(base::apple::BaseBundleID());
}

bool SetAsDefaultBrowserForBundle(const std::string& bundle_id) {
  return SetHandlers({"http", "https"}, bundle_id);
}

DefaultWebClientState IsDefaultClientForScheme(const std::string& scheme) {
  std::optional<base::FilePath> path = PreferencesFile(kLaunchServicesRecord);
  const std::string bundle_id = base::apple::BaseBundleID();
  if (!path || bundle_id.empty() || scheme.empty()) {
    return UNKNOWN_DEFAULT;
  }
  const base::Value::Dict record = ReadRecord(*path);
  const std::string* handler = record.FindString(scheme);
  return handler && *handler == bundle_id ? IS_DEFAULT : NOT_DEFAULT;
}

bool SetAsDefaultClientForScheme(const std::string& scheme) {
  return !scheme.empty() && SetHandlers({scheme.c_str()}, base::apple::BaseBundleID());
}

namespace {

DefaultWebClientState SetAndCheck(const std::string& scheme) {
  return SetAsDefaultClientForScheme(scheme) ? IsDefaultClientForScheme(scheme) : NOT_DEFAULT;
}

void Answer(scoped_refptr<DefaultSchemeClientWorker> worker,
            DefaultSchemeClientWorker::DefaultWebClientWorkerCallback callback,
            DefaultWebClientState state) {
  if (callback) {
    std::move(callback).Run(state);
  }
}

}  // namespace

DefaultSchemeClientWorker::DefaultSchemeClientWorker(std::string scheme)
    : scheme_(std::move(scheme)) {}

DefaultSchemeClientWorker::~DefaultSchemeClientWorker() = default;

void DefaultSchemeClientWorker::StartCheckIsDefault(DefaultWebClientWorkerCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&IsDefaultClientForScheme, scheme_),
      base::BindOnce(&Answer, scoped_refptr<DefaultSchemeClientWorker>(this),
                     std::move(callback)));
}

void DefaultSchemeClientWorker::StartSetAsDefault(DefaultWebClientWorkerCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&SetAndCheck, scheme_),
      base::BindOnce(&Answer, scoped_refptr<DefaultSchemeClientWorker>(this),
                     std::move(callback)));
}

}  // namespace shell_integration

namespace dock {

AddIconStatus AddIcon(const base::FilePath& installed_path, const base::FilePath& dmg_app_path) {
  std::optional<base::FilePath> path = PreferencesFile("com.apple.dock.json");
  if (!path || installed_path.empty()) {
    return AddIconStatus::kIconAddFailure;
  }
  base::Value::Dict record = ReadRecord(*path);
  base::Value::List apps;
  if (base::Value::List* existing = record.FindList("persistent-apps")) {
    apps = existing->Clone();
  }
  for (const base::Value& app : apps) {
    if (app.is_string() && app.GetString() == installed_path.value()) {
      return AddIconStatus::kIconAlreadyPresent;
    }
  }
  bool replaced = false;
  if (!dmg_app_path.empty()) {
    for (base::Value& app : apps) {
      if (app.is_string() && app.GetString() == dmg_app_path.value()) {
        app = base::Value(installed_path.value());
        replaced = true;
      }
    }
  }
  if (!replaced) {
    apps.Append(installed_path.value());
  }
  record.Set("persistent-apps", std::move(apps));
  return WriteRecord(*path, record) ? AddIconStatus::kIconAddSuccess
                                    : AddIconStatus::kIconAddFailure;
}

}  // namespace dock
