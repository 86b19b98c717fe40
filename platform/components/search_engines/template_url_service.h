// A profile's search engines: the built-in list (each engine with its
// prepopulated id) and the default one. The user's choice of default is
// kept in the profile preference "default_search_provider_data.
// template_url_data" (the
// engine's "short_name", "keyword", "url" and "prepopulate_id"); without a
// stored choice the first built-in engine is the default. A change of the
// preference (the settings page, another window) takes effect at once.
//
// A keyed service; lives on the UI thread.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_

#include <memory>
#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/search_engines/template_url.h"

class PrefService;

class TemplateURLServiceObserver : public base::CheckedObserver {
 public:
  virtual void OnTemplateURLServiceChanged() = 0;
};

class TemplateURLService : public KeyedService {
 public:
  static constexpr char kDefaultSearchProviderDataPref[] =
      "default_search_provider_data.template_url_data";

  // The built-in engines, the initial default first.
  static std::vector<TemplateURLData> GetPrepopulatedEngines();

  // `prefs` may be null (the default is then the initial one, not kept).
  explicit TemplateURLService(PrefService* prefs);
  TemplateURLService(const TemplateURLService&) = delete;
  TemplateURLService& operator=(const TemplateURLService&) = delete;
  ~TemplateURLService() override;

  // Reads the stored default; the service answers from the built-in list
  // until then.
  void Load();
  bool loaded() const { return loaded_; }

  // Null when the stored default names no usable engine.
  const TemplateURL* GetDefaultSearchProvider() const;
  // The default before the service loaded (the first built-in engine).
  const TemplateURL* initial_default_search_provider() const { return engines_.front().get(); }
  // Makes `url` (one of this service's engines) the default and stores it.
  void SetUserSelectedDefaultSearchProvider(const TemplateURL* url);
  std::vector<const TemplateURL*> GetTemplateURLs() const;
  const TemplateURL* GetTemplateURLForKeyword(const std::u16string& keyword) const;
  const TemplateURL* GetTemplateURLForPrepopulateId(int id) const;
  const SearchTermsData& search_terms_data() const { return search_terms_data_; }

  void AddObserver(TemplateURLServiceObserver* observer);
  void RemoveObserver(TemplateURLServiceObserver* observer);

  // KeyedService:
  void Shutdown() override;

 private:
  void ReadDefaultFromPrefs();
  void OnDefaultSearchProviderPrefChanged();

  SEQUENCE_CHECKER(sequence_checker_);
  PrefService* prefs_;
  std::vector<std::unique_ptr<TemplateURL>> engines_;
  // An engine stored in the preference that is not a built-in one.
  std::unique_ptr<TemplateURL> stored_default_;
  const TemplateURL* default_ = nullptr;
  bool loaded_ = false;
  SearchTermsData search_terms_data_;
  PrefChangeRegistrar pref_change_registrar_;
  base::ObserverList<TemplateURLServiceObserver> observers_;
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
