// The browser layer's central preference registration and migration: every
// key of local state and of a profile is declared here before its store is
// read, and obsolete keys are cleared here after it is loaded.
//
// An embedder adds its own keys and migrations through one
// BrowserPrefsEmbedder, installed for the life of the browser (or a test),
// whose hooks run at fixed points of these functions.
#ifndef REDOZE_BROWSER_PREFS_BROWSER_PREFS_H_
#define REDOZE_BROWSER_PREFS_BROWSER_PREFS_H_

namespace base {
class FilePath;
}

class PrefRegistrySimple;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

class BrowserPrefsEmbedder {
 public:
  virtual ~BrowserPrefsEmbedder() = default;

  // Inside RegisterLocalState, after the platform's cloud-management keys and
  // before its screen-AI keys.
  virtual void RegisterLocalState(PrefRegistrySimple* registry) {}
  // At the very end of RegisterProfilePrefs.
  virtual void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {}
  // MigrateObsoleteProfilePrefs runs the first before the platform's steps,
  // the second after them.
  virtual void MigrateObsoleteProfilePrefsFirst(PrefService* profile_prefs) {}
  virtual void MigrateObsoleteProfilePrefs(PrefService* profile_prefs) {}
  // After the platform's local-state migrations.
  virtual void MigrateObsoleteLocalStatePrefs(PrefService* local_state) {}
};

// Installs `embedder` (not owned; null removes it). Returns the previous one.
BrowserPrefsEmbedder* SetBrowserPrefsEmbedder(BrowserPrefsEmbedder* embedder);

// Installs an embedder for one scope (tests).
class ScopedBrowserPrefsEmbedder {
 public:
  explicit ScopedBrowserPrefsEmbedder(BrowserPrefsEmbedder* embedder)
      : previous_(SetBrowserPrefsEmbedder(embedder)) {}
  ScopedBrowserPrefsEmbedder(const ScopedBrowserPrefsEmbedder&) = delete;
  ScopedBrowserPrefsEmbedder& operator=(const ScopedBrowserPrefsEmbedder&) =
      delete;
  ~ScopedBrowserPrefsEmbedder() { SetBrowserPrefsEmbedder(previous_); }

 private:
  BrowserPrefsEmbedder* previous_;
};

// Declares every local-state key.
void RegisterLocalState(PrefRegistrySimple* registry);

namespace redoze {
// Declares every profile key of the browser layer and the embedder.
void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
}  // namespace redoze

// RegisterProfilePrefs, then every keyed-service factory's profile keys.
void RegisterUserProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

// Removes values of obsolete keys; run at every load of the store.
void MigrateObsoleteProfilePrefs(PrefService* profile_prefs,
                                 const base::FilePath& profile_path);
void MigrateObsoleteLocalStatePrefs(PrefService* local_state);

namespace browsing_data::prefs {
// The clear-browsing-data keys of a profile (the on-exit choices among them).
void RegisterBrowserUserPrefs(user_prefs::PrefRegistrySyncable* registry);
}  // namespace browsing_data::prefs

#endif  // REDOZE_BROWSER_PREFS_BROWSER_PREFS_H_
