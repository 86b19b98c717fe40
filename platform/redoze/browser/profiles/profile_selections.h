// Which profile serves a keyed service for each kind of profile, as a
// ProfileKeyedServiceFactory declares it.
#ifndef REDOZE_BROWSER_PROFILES_PROFILE_SELECTIONS_H_
#define REDOZE_BROWSER_PROFILES_PROFILE_SELECTIONS_H_

class Profile;

enum class ProfileSelection {
  // No service.
  kNone,
  // The original profile gets its own service; off-the-record ones none.
  kOriginalOnly,
  // Every profile, off the record or not, gets its own service.
  kOwnInstance,
  // Off-the-record profiles use their original profile's service.
  kRedirectedToOriginal,
  // Only off-the-record profiles get a service (their own).
  kOffTheRecordOnly,
};

class ProfileSelections {
 public:
  class Builder {
   public:
    Builder();
    Builder& WithRegular(ProfileSelection selection);
    Builder& WithGuest(ProfileSelection selection);
    Builder& WithSystem(ProfileSelection selection);
    ProfileSelections Build() const;

   private:
    ProfileSelection regular_;
    ProfileSelection guest_;
    ProfileSelection system_;
  };

  // Regular and guest profiles get their own service; off-the-record and
  // system profiles none. The platform's rule when a factory states none.
  static ProfileSelections BuildDefault();
  static ProfileSelections BuildForRegularProfile();
  static ProfileSelections BuildRedirectedToOriginal();
  static ProfileSelections BuildForRegularAndIncognito();
  static ProfileSelections BuildNoProfilesSelected();

  // The profile whose service `profile` uses, or null for none.
  Profile* ApplyProfileSelection(Profile* profile) const;

 private:
  ProfileSelections(ProfileSelection regular, ProfileSelection guest,
                    ProfileSelection system);

  ProfileSelection regular_;
  ProfileSelection guest_;
  ProfileSelection system_;
};

#endif  // REDOZE_BROWSER_PROFILES_PROFILE_SELECTIONS_H_
