/*
 * Tests the table through CreateForTesting, so each table test works on its own empty table and
 * not on the shared instance. FileType and Config build serialized configurations of a chosen
 * version, size and number of settings, which the tests install before asking for danger levels.
 * The last test calls UrlMatchesFilterPattern directly, without a table.
 */
#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {
namespace {

// With `settings` at 0 or 2 this builds the policies that the install checks count. Each setting
// carries the platform that DangerLevelOf looks for, so its fallback to the first setting is not
// used for them.
DownloadFileType FileType(const std::string& extension, DownloadFileType::DangerLevel danger,
                          int settings = 1) {
  DownloadFileType type;
  type.set_file_extension(extension);
  for (int i = 0; i < settings; ++i) {
    auto* platform = type.add_platform_settings();
    platform->set_platform(DownloadFileType::PlatformSettings::PLATFORM_2);
    platform->set_danger_level(danger);
  }
  return type;
}

// "exe" is always the first file type and the loop fills up the rest: Config(3, 10) lists "exe"
// and "t1" to "t9". The filler types keep one setting each, so a wrong count can come only from
// the default type or from "exe".
std::string Config(uint32_t version, int file_types, int default_settings = 1,
                   int settings_of_exe = 1) {
  DownloadFileTypeConfig config;
  config.set_version_id(version);
  *config.mutable_default_file_type() =
      FileType("", DownloadFileType::NOT_DANGEROUS, default_settings);
  *config.add_file_types() = FileType("exe", DownloadFileType::DANGEROUS, settings_of_exe);
  for (int i = 1; i < file_types; ++i) {
    *config.add_file_types() = FileType("t" + std::to_string(i), DownloadFileType::NOT_DANGEROUS);
  }
  return config.SerializeAsString();
}

// The steps build on each other: the tables refused at first leave nothing installed, and version
// 3 with its 10 file types is what the later ones are measured against.
TEST(DownloadFileTypeTableTest, InstallChecksRejectBadTablesAndKeepTheInstalledOne) {
  auto table = DownloadFileTypeTable::CreateForTesting();
  const GURL url("https://files.test/setup.exe");
  // Nothing installed: the last-resort default.
  EXPECT_EQ(-1, table->PolicyOfExtension("exe", url, nullptr).histogram_value());
  EXPECT_EQ(DownloadFileType::DANGEROUS_UNLESS_ALLOWED, table->DangerLevelOf("exe", url, nullptr));

  EXPECT_EQ(ConfigUpdateResult::kFailedEmpty, table->InstallSerializedConfig(""));
  EXPECT_EQ(ConfigUpdateResult::kFailedProtoParse, table->InstallSerializedConfig("\xff\xff"));
  EXPECT_EQ(ConfigUpdateResult::kFailedDefaultSettingSet,
            table->InstallSerializedConfig(Config(1, 4, /*default_settings=*/0)));
  EXPECT_EQ(ConfigUpdateResult::kFailedWrongSettingsCount,
            table->InstallSerializedConfig(Config(1, 4, 1, /*settings_of_exe=*/2)));
  // Two settings on the default file type are fine.
  EXPECT_EQ(ConfigUpdateResult::kSuccess,
            table->InstallSerializedConfig(Config(3, 10, /*default_settings=*/2)));
  // An equal version is reported as skipped, not failed, even though this table has one default
  // setting where the installed one has two.
  EXPECT_EQ(ConfigUpdateResult::kSkippedVersionCheckEqual,
            table->InstallSerializedConfig(Config(3, 10)));
  EXPECT_EQ(ConfigUpdateResult::kFailedVersionCheck, table->InstallSerializedConfig(Config(2, 10)));
  // Version 4 is newer, so the size check decides: 4 types doubled make 8, which is below the 10
  // installed.
  EXPECT_EQ(ConfigUpdateResult::kFailedDeltaCheck, table->InstallSerializedConfig(Config(4, 4)));
  // Still version 3, as none of the three updates above replaced it.
  EXPECT_EQ(3u, table->version());
  EXPECT_EQ(DownloadFileType::DANGEROUS, table->DangerLevelOf("exe", url, nullptr));
  // Unlisted extensions get the default file type.
  EXPECT_EQ(DownloadFileType::NOT_DANGEROUS, table->DangerLevelOf("txt", url, nullptr));
}

// Asks for the same extension throughout and changes only the URL and the preferences, so a
// different danger level can come only from the exemption.
TEST(DownloadFileTypeTableTest, TheAdministratorsPairsExemptTheirDomainsOnly) {
  auto table = DownloadFileTypeTable::CreateForTesting();
  ASSERT_EQ(ConfigUpdateResult::kSuccess, table->InstallSerializedConfig(Config(1, 2)));
  TestingPrefServiceSimple prefs;
  DownloadFileTypeTable::RegisterProfilePrefs(prefs.registry());
  const GURL from_corp("https://downloads.corp.test/tool.exe");
  const GURL elsewhere("https://other.test/tool.exe");
  // The registered default lists nothing.
  EXPECT_EQ(DownloadFileType::DANGEROUS, table->DangerLevelOf("exe", from_corp, &prefs));

  base::Value::List pairs;
  base::Value::Dict pair;
  // Must match the "exe" asked for below, since IsExempted lowers the entry's extension before
  // comparing.
  pair.Set("file_extension", "EXE");
  base::Value::List domains;
  domains.Append("corp.test");
  pair.Set("domains", std::move(domains));
  pairs.Append(std::move(pair));
  // An entry without domains has to be passed over; if it exempted "exe" everywhere, the check on
  // `elsewhere` would fail.
  base::Value::Dict no_domains;
  no_domains.Set("file_extension", "exe");
  pairs.Append(std::move(no_domains));
  prefs.SetList(DownloadFileTypeTable::kExemptPairsPref, std::move(pairs));

  EXPECT_EQ(DownloadFileType::NOT_DANGEROUS, table->DangerLevelOf("exe", from_corp, &prefs));
  EXPECT_EQ(DownloadFileType::DANGEROUS, table->DangerLevelOf("exe", elsewhere, &prefs));
  // A blob URL is matched through its origin.
  EXPECT_EQ(DownloadFileType::NOT_DANGEROUS,
            table->DangerLevelOf("exe", GURL("blob:https://downloads.corp.test/1234-abcd"),
                                 &prefs));
  // Without preferences nothing is exempted.
  EXPECT_EQ(DownloadFileType::DANGEROUS, table->DangerLevelOf("exe", from_corp, nullptr));
}

// Several neighbouring cases differ in one part only, such as the leading dot or the port, so a
// failure points at the handling of that part. An https URL that names no port is compared as 443,
// which is why 8443 does not match it.
TEST(DownloadFileTypeTableTest, UrlFilterPatterns) {
  struct Case {
    const char* pattern;
    const char* url;
    bool matches;
  } cases[] = {
      {"*", "https://a.test/", true},
      {"corp.test", "https://x.corp.test/a", true},
      {".corp.test", "https://x.corp.test/a", false},
      {".corp.test", "https://corp.test/a", true},
      {"https://corp.test", "http://corp.test/", false},
      {"corp.test/dl", "https://corp.test/dl/a.exe", true},
      {"corp.test/dl", "https://corp.test/other", false},
      {"corp.test:8443", "https://corp.test:8443/", true},
      {"corp.test:8443", "https://corp.test/", false},
      {"notcorp.test", "https://corp.test/", false},
  };
  for (const Case& c : cases) {
    // Adds the pattern and URL to a failure message, which would otherwise not tell the cases
    // apart.
    SCOPED_TRACE(std::string(c.pattern) + " " + c.url);
    EXPECT_EQ(c.matches, UrlMatchesFilterPattern(c.pattern, GURL(c.url)));
  }
}

}  // namespace
}  // namespace talvex_safe_browsing
