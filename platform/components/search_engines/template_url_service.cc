/*
 * Holds the built-in engines and works out which engine is the default. The preference is the
 * source of truth: choosing an engine writes it there, and the default is then derived again by
 * reading it back, the same path a change from elsewhere takes. Without a usable preference the
 * choice lives only in memory. Pointers to built-in engines last as long as the service, while the
 * one engine read from the preference is replaced on each read.
 */
#include "components/search_engines/template_url_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_service.h"

// static
std::vector<TemplateURLData> TemplateURLService::GetPrepopulatedEngines() {
  // The order matters, as the first entry is the fallback default. An id must not be 0, which
  // means "not built in" when the preference is read. If a pattern here changes, a stored choice
  // with the old one no longer matches and is loaded as an engine of its own.
  return {
      {u"Google", u":g", "https://www.google.com/search?q={searchTerms}", 1},
      {u"Talvex Search", u":t", "https://search.talvex.com/search?q={searchTerms}", 10000},
      {u"DuckDuckGo", u":d", "https://duckduckgo.com/?q={searchTerms}", 12},
      {u"Bing", u":b", "https://www.bing.com/search?q={searchTerms}", 3},
      {u"Startpage", u":sp", "https://www.startpage.com/do/search?query={searchTerms}", 505},
      {u"Qwant", u":q", "https://www.qwant.com/?q={searchTerms}", 27},
      {u"Ecosia", u":e", "https://www.ecosia.org/search?q={searchTerms}", 101},
  };
}

TemplateURLService::TemplateURLService(PrefService* prefs) : prefs_(prefs) {
  for (TemplateURLData& data : GetPrepopulatedEngines()) {
    engines_.push_back(std::make_unique<TemplateURL>(std::move(data)));
  }
  default_ = engines_.front().get();
}

TemplateURLService::~TemplateURLService() = default;

void TemplateURLService::Load() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (loaded_) {
    return;
  }
  loaded_ = true;
  ReadDefaultFromPrefs();
  if (prefs_ && prefs_->FindPreference(kDefaultSearchProviderDataPref)) {
    pref_change_registrar_.Init(prefs_);
    // Unretained is enough because the registrar is a member, so the callback does not outlast the
    // service.
    pref_change_registrar_.Add(
        kDefaultSearchProviderDataPref,
        base::BindRepeating(&TemplateURLService::OnDefaultSearchProviderPrefChanged,
                            base::Unretained(this)));
  }
}

void TemplateURLService::OnDefaultSearchProviderPrefChanged() {
  // Read before notifying, so that observers asking for the default get the new one.
  ReadDefaultFromPrefs();
  for (TemplateURLServiceObserver& observer : observers_) {
    observer.OnTemplateURLServiceChanged();
  }
}

// Destroys the previously stored engine, so a pointer to it obtained earlier must not be kept
// across a preference change. `default_` is pointed at the first built-in engine beforehand and
// stays there if no address is stored.
void TemplateURLService::ReadDefaultFromPrefs() {
  default_ = engines_.front().get();
  stored_default_.reset();
  if (!prefs_ || !prefs_->FindPreference(kDefaultSearchProviderDataPref)) {
    return;
  }
  const base::Value::Dict& dict = prefs_->GetDict(kDefaultSearchProviderDataPref);
  const std::string* url = dict.FindString("url");
  if (!url) {
    return;
  }
  const int id = dict.FindInt("prepopulate_id").value_or(0);
  // Id and pattern must both match. Id 12 with the DuckDuckGo pattern gives the built-in object;
  // id 12 with another pattern gives a stored engine that carries id 12.
  if (const TemplateURL* built_in = id ? GetTemplateURLForPrepopulateId(id) : nullptr;
      built_in && built_in->url() == *url) {
    default_ = built_in;
    return;
  }
  TemplateURLData data;
  const std::string* name = dict.FindString("short_name");
  const std::string* keyword = dict.FindString("keyword");
  data.short_name = name ? base::UTF8ToUTF16(*name) : std::u16string();
  data.keyword = keyword ? base::UTF8ToUTF16(*keyword) : std::u16string();
  data.url = *url;
  data.prepopulate_id = id;
  stored_default_ = std::make_unique<TemplateURL>(std::move(data));
  // A stored engine whose pattern has no query place is no search engine.
  default_ = stored_default_->ReplaceSearchTerms(u"x", search_terms_data_).is_valid()
                 ? stored_default_.get()
                 : nullptr;
}

const TemplateURL* TemplateURLService::GetDefaultSearchProvider() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return default_;
}

void TemplateURLService::SetUserSelectedDefaultSearchProvider(const TemplateURL* url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!url) {
    return;
  }
  if (prefs_ && prefs_->FindPreference(kDefaultSearchProviderDataPref)) {
    // Works on a copy, so keys other than the four set here survive. The engine's fields are
    // copied in before the write, because the write can trigger a re-read that destroys `url` if
    // it is the stored engine.
    base::Value::Dict dict = prefs_->GetDict(kDefaultSearchProviderDataPref).Clone();
    dict.Set("short_name", base::UTF16ToUTF8(url->short_name()));
    dict.Set("keyword", base::UTF16ToUTF8(url->keyword()));
    dict.Set("url", url->url());
    dict.Set("prepopulate_id", url->prepopulate_id());
    // The change handler reads it back once loaded.
    prefs_->SetDict(kDefaultSearchProviderDataPref, std::move(dict));
    // Load has to follow the write in order to pick up the new choice. The other branch covers a
    // service that loaded without registering for changes and so gets no callback.
    if (!loaded_) {
      Load();
    } else if (!pref_change_registrar_.IsObserved(kDefaultSearchProviderDataPref)) {
      ReadDefaultFromPrefs();
    }
  } else {
    // Only the pointer is kept here, so the engine must live as long as it is the default.
    default_ = url;
    for (TemplateURLServiceObserver& observer : observers_) {
      observer.OnTemplateURLServiceChanged();
    }
  }
}

std::vector<const TemplateURL*> TemplateURLService::GetTemplateURLs() const {
  std::vector<const TemplateURL*> urls;
  for (const std::unique_ptr<TemplateURL>& engine : engines_) {
    urls.push_back(engine.get());
  }
  // Listed last, so a keyword lookup prefers a built-in engine: a stored engine with the keyword
  // ":g" is hidden by Google. It is listed even when its pattern made it unusable as the default.
  if (stored_default_) {
    urls.push_back(stored_default_.get());
  }
  return urls;
}

const TemplateURL* TemplateURLService::GetTemplateURLForKeyword(
    const std::u16string& keyword) const {
  for (const TemplateURL* url : GetTemplateURLs()) {
    if (url->keyword() == keyword) {
      return url;
    }
  }
  return nullptr;
}

// Searches the built-in engines only; a stored engine that carries the same id is not found.
const TemplateURL* TemplateURLService::GetTemplateURLForPrepopulateId(int id) const {
  for (const std::unique_ptr<TemplateURL>& engine : engines_) {
    if (engine->prepopulate_id() == id) {
      return engine.get();
    }
  }
  return nullptr;
}

void TemplateURLService::AddObserver(TemplateURLServiceObserver* observer) {
  observers_.AddObserver(observer);
}

void TemplateURLService::RemoveObserver(TemplateURLServiceObserver* observer) {
  observers_.RemoveObserver(observer);
}

// Callbacks are removed before the preference pointer is dropped. A default chosen later takes the
// in-memory branch.
void TemplateURLService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pref_change_registrar_.RemoveAll();
  prefs_ = nullptr;
}
