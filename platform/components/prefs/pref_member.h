// A cached, typed view of one preference that follows its changes:
//
//   BooleanPrefMember enabled_;
//   enabled_.Init(kEnabledPref, prefs, base::BindRepeating(...));
//   if (*enabled_) ...
//
// Lives on the sequence of its PrefService.
#ifndef COMPONENTS_PREFS_PREF_MEMBER_H_
#define COMPONENTS_PREFS_PREF_MEMBER_H_

#include <string>
#include <string_view>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/values.h"
#include "components/prefs/pref_observer.h"

class PrefService;

namespace subtle {

// Holds everything that does not depend on the value type. It registers its own address with the
// service, so an initialized object must stay where it is until Destroy or destruction.
class PrefMemberBase : public PrefObserver {
 public:
  using NamedChangeCallback = base::RepeatingCallback<void(const std::string&)>;

  const std::string& pref_name() const { return pref_name_; }
  bool IsManaged() const;
  // Stops following the preference; the last cached value stays readable.
  void Destroy();

 protected:
  PrefMemberBase();
  ~PrefMemberBase() override;

  void Init(std::string_view pref_name, PrefService* prefs,
            NamedChangeCallback observer);
  // Reads the current value into the cache.
  void UpdateValueFromPref() const;
  // Called from Init and on each change. It is const because the derived class keeps its cache in
  // a mutable field.
  virtual void UpdateCachedValue(const base::Value& value) const = 0;
  PrefService* prefs() const { return prefs_; }

 private:
  // PrefObserver:
  void OnPreferenceChanged(PrefService* service,
                           const std::string& pref_name) override;

  std::string pref_name_;
  // Null before Init and after Destroy. Not owned; it must outlive the registration.
  PrefService* prefs_ = nullptr;
  // May be null, in which case changes only refresh the cache.
  NamedChangeCallback observer_;
};

}  // namespace subtle

// SetValue and UpdateCachedValue have no generic body. They are specialized in the .cc file for
// bool, int, double and std::string, so another type needs its own pair.
template <typename ValueType>
class PrefMember : public subtle::PrefMemberBase {
 public:
  PrefMember() = default;
  // A copy would share the name and service without being registered as an observer.
  PrefMember(const PrefMember&) = delete;
  PrefMember& operator=(const PrefMember&) = delete;
  ~PrefMember() override = default;

  void Init(std::string_view pref_name, PrefService* prefs,
            const NamedChangeCallback& observer) {
    // The qualified name is needed: a plain Init would pick this overload again and recurse
    // without end.
    subtle::PrefMemberBase::Init(pref_name, prefs, observer);
  }
  void Init(std::string_view pref_name, PrefService* prefs,
            const base::RepeatingClosure& observer) {
    // The closure is wrapped so that the base class stores one callback form; the name argument is
    // dropped.
    subtle::PrefMemberBase::Init(
        pref_name, prefs,
        base::BindRepeating([](const base::RepeatingClosure& closure,
                               const std::string&) { closure.Run(); },
                            observer));
  }
  void Init(std::string_view pref_name, PrefService* prefs) {
    subtle::PrefMemberBase::Init(pref_name, prefs, NamedChangeCallback());
  }

  // Returns a copy of the cache. Before Init that is the type's zero value: false, 0 or an empty
  // string.
  ValueType GetValue() const { return value_; }
  ValueType operator*() const { return value_; }
  void SetValue(const ValueType& value);

 private:
  void UpdateCachedValue(const base::Value& value) const override;

  mutable ValueType value_{};
};

using BooleanPrefMember = PrefMember<bool>;
using IntegerPrefMember = PrefMember<int>;
using DoublePrefMember = PrefMember<double>;
using StringPrefMember = PrefMember<std::string>;

#endif  // COMPONENTS_PREFS_PREF_MEMBER_H_
