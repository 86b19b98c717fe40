// Per-component update data kept in a preference store under
// "updateclientdata": the installed version ("pv"), fingerprint ("fp") and
// the server's day counts.
#ifndef COMPONENTS_UPDATE_CLIENT_PERSISTED_DATA_H_
#define COMPONENTS_UPDATE_CLIENT_PERSISTED_DATA_H_

#include <string>
#include <string_view>

#include "base/sequence_checker.h"
#include "base/version.h"

class PrefRegistrySimple;
class PrefService;

namespace update_client {

inline constexpr char kPersistedDataPreference[] = "updateclientdata";

class PersistedData {
 public:
  // `pref_service` may be null: then nothing is kept.
  explicit PersistedData(PrefService* pref_service);
  PersistedData(const PersistedData&) = delete;
  PersistedData& operator=(const PersistedData&) = delete;
  virtual ~PersistedData();

  static void RegisterPrefs(PrefRegistrySimple* registry);

  // An invalid version when none is kept.
  base::Version GetProductVersion(std::string_view id) const;
  void SetProductVersion(std::string_view id, const base::Version& version);
  std::string GetFingerprint(std::string_view id) const;
  void SetFingerprint(std::string_view id, std::string_view fingerprint);
  // -2 when unknown.
  int GetDateLastRollCall(std::string_view id) const;
  void SetDateLastData(const std::vector<std::string>& ids, int datenum);

 private:
  std::string GetString(std::string_view id, std::string_view key) const;
  void SetString(std::string_view id, std::string_view key, std::string_view value);

  PrefService* const pref_service_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_PERSISTED_DATA_H_
