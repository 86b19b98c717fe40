// The process-wide download file-type table: per file extension, how
// dangerous a download of that type is and how it is handled. Shipped as
// resource 205 of the browser's resources, loaded and checked once (at the
// safe-browsing service's start). Answers the policy of one extension for
// one download URL, honouring the administrator's list of (extension,
// domains) pairs whose downloads are not to be treated as dangerous.
//
// Any thread; the lock guards the table.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DOWNLOAD_FILE_TYPE_TABLE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DOWNLOAD_FILE_TYPE_TABLE_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "components/talvex_safe_browsing/core/common/proto/download_file_types.pb.h"

class GURL;
class PrefRegistrySimple;
class PrefService;

namespace talvex_safe_browsing {

enum class ConfigUpdateResult {
  kSuccess = 1,
  kFailedEmpty = 2,
  kFailedProtoParse = 3,
  kFailedDeltaCheck = 4,
  kFailedVersionCheck = 5,
  kFailedDefaultSettingSet = 6,
  kFailedWrongSettingsCount = 7,
  kSkippedVersionCheckEqual = 8,
};

class DownloadFileTypeTable {
 public:
  static constexpr int kResourceId = 205;
  static constexpr char kExemptPairsPref[] =
      "downloads.exempt_domain_filetype_pair_from_file_type_downloads_warnings";

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  // The one table, made (and loaded from the resources) on first use.
  static DownloadFileTypeTable* GetInstance();

  DownloadFileTypeTable(const DownloadFileTypeTable&) = delete;
  DownloadFileTypeTable& operator=(const DownloadFileTypeTable&) = delete;
  virtual ~DownloadFileTypeTable();

  virtual ConfigUpdateResult InstallSerializedConfig(const std::string& serialized);
  // The shipped table's bytes; empty without a resource bundle.
  virtual std::string ReadShippedConfig();
  virtual void RecordConfigUpdate(ConfigUpdateResult result, const std::string& source);
  // The policy of `extension` (without the dot) for a download from `url`;
  // `prefs` (the administrator's exemptions) may be null.
  virtual DownloadFileType PolicyOfExtension(const std::string& extension, const GURL& url,
                                             const PrefService* prefs);

  // The danger level that policy gives on this platform.
  DownloadFileType::DangerLevel DangerLevelOf(const std::string& extension, const GURL& url,
                                              const PrefService* prefs);
  uint32_t version() const;

  // An empty table of its own (tests install their configurations).
  static std::unique_ptr<DownloadFileTypeTable> CreateForTesting();

 protected:
  DownloadFileTypeTable();

 private:
  void LoadShippedConfig();
  bool IsExempted(const std::string& lower_extension, const GURL& url,
                  const PrefService* prefs) const;

  mutable std::mutex lock_;
  std::unique_ptr<DownloadFileTypeConfig> config_;
  std::map<std::string, const DownloadFileType*> by_extension_;
  std::map<std::string, DownloadFileType> exempted_variants_;
  DownloadFileType last_resort_default_;
};

// Whether `url` matches `pattern` in the URL-filter format of policies:
// "[scheme://][.]host[:port][/path]", "*" for every URL; a host matches
// its subdomains unless the pattern starts with ".".
bool UrlMatchesFilterPattern(const std::string& pattern, const GURL& url);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DOWNLOAD_FILE_TYPE_TABLE_H_
