// A profile for tests: in-memory preferences with every profile key declared
// (the embedder's too, when one is installed), a temporary directory, and
// the keyed services made with the context. Off-the-record profiles of it are
// real off-the-record profiles.
//
// Needs a task environment on the test's thread.
#ifndef REDOZE_BROWSER_TEST_BASE_TESTING_PROFILE_H_
#define REDOZE_BROWSER_TEST_BASE_TESTING_PROFILE_H_

#include <map>
#include <memory>

#include "base/files/scoped_temp_dir.h"
#include "redoze/browser/profiles/off_the_record_profile_map.h"
#include "redoze/browser/profiles/profile.h"

class TestingPrefServiceSimple;

class TestingProfile : public Profile {
 public:
  class Builder {
   public:
    Builder();
    Builder& SetPath(const base::FilePath& path);
    Builder& SetKind(Kind kind);
    // Runs the migrations of obsolete keys after declaring the keys.
    Builder& SetRunMigrations(bool run);
    std::unique_ptr<TestingProfile> Build();

   private:
    base::FilePath path_;
    Kind kind_ = Kind::kRegular;
    bool run_migrations_ = false;
  };

  TestingProfile();
  ~TestingProfile() override;

  TestingPrefServiceSimple* GetTestingPrefService();

  // content::BrowserContext:
  base::FilePath GetPath() const override;
  bool IsOffTheRecord() const override;

  // Profile:
  PrefService* GetPrefs() override;
  const PrefService* GetPrefs() const override;
  Profile* GetOriginalProfile() override;
  const Profile* GetOriginalProfile() const override;
  Profile* GetOffTheRecordProfile(const OTRProfileID& otr_profile_id,
                                  bool create_if_needed) override;
  bool HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) override;
  std::vector<Profile*> GetAllOffTheRecordProfiles() override;
  void DestroyOffTheRecordProfile(Profile* otr_profile) override;
  const OTRProfileID& GetOTRProfileID() const override;
  Kind GetKind() const override;
  bool IsNewProfile() const override;

 private:
  TestingProfile(const base::FilePath& path, Kind kind, bool run_migrations);

  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
  Kind kind_;
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
  OffTheRecordProfileMap otr_profiles_;
};

#endif  // REDOZE_BROWSER_TEST_BASE_TESTING_PROFILE_H_
