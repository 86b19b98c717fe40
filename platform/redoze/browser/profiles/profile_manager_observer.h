#ifndef REDOZE_BROWSER_PROFILES_PROFILE_MANAGER_OBSERVER_H_
#define REDOZE_BROWSER_PROFILES_PROFILE_MANAGER_OBSERVER_H_

class Profile;

class ProfileManagerObserver {
 public:
  // A profile has been created and fully initialised (services included).
  virtual void OnProfileAdded(Profile* profile) {}
  // `profile` is to be deleted; it stays loaded until its windows are gone.
  virtual void OnProfileMarkedForPermanentDeletion(Profile* profile) {}
  // The manager is going away; its profiles are destroyed next.
  virtual void OnProfileManagerDestroying() {}

 protected:
  virtual ~ProfileManagerObserver() = default;
};

#endif  // REDOZE_BROWSER_PROFILES_PROFILE_MANAGER_OBSERVER_H_
