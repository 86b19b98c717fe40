/*
 * Derives what the rest of the component needs from one setting type's fixed traits: its
 * preference names, their registration flags and whether its rules can use a secondary pattern.
 * All of it follows from the constructor's arguments, so the answers never change.
 */
#include "components/durezevi_content_settings/core/browser/website_settings_info.h"

#include "components/pref_registry/pref_registry_syncable.h"

namespace content_settings {

// The name is part of the storage format: "cookies" gives
// "profile.content_settings.exceptions.cookies", and renaming a type would leave its stored rules
// behind under the old path.
WebsiteSettingsInfo::WebsiteSettingsInfo(ContentSettingsType type,
                                         const std::string& name,
                                         base::Value initial_default_value,
                                         SyncStatus sync_status,
                                         LossyStatus lossy_status,
                                         ScopingType scoping_type,
                                         IncognitoBehavior incognito_behavior)
    : type_(type),
      name_(name),
      pref_name_("profile.content_settings.exceptions." + name),
      partitioned_pref_name_(
          "profile.content_settings.partitioned_exceptions." + name),
      default_value_pref_name_("profile.default_content_setting_values." +
                               name),
      initial_default_value_(std::move(initial_default_value)),
      sync_status_(sync_status),
      lossy_status_(lossy_status),
      scoping_type_(scoping_type),
      incognito_behavior_(incognito_behavior) {}

WebsiteSettingsInfo::~WebsiteSettingsInfo() = default;

// The two traits are independent, so a type can carry both flags, one or none.
uint32_t WebsiteSettingsInfo::GetPrefRegistrationFlags() const {
  uint32_t flags = PrefRegistry::NO_REGISTRATION_FLAGS;
  if (sync_status_ == SYNCABLE) {
    flags |= user_prefs::PrefRegistrySyncable::SYNCABLE_PREF;
  }
  if (lossy_status_ == LOSSY) {
    flags |= PrefRegistry::LOSSY_PREF;
  }
  return flags;
}

// The switch has no default case, so compilers can warn when a new scoping type is not handled.
bool WebsiteSettingsInfo::SupportsSecondaryPattern() const {
  switch (scoping_type_) {
    case REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE:
    case REQUESTING_ORIGIN_AND_TOP_SCHEMEFUL_SITE_SCOPE:
    case REQUESTING_AND_TOP_SCHEMEFUL_SITE_SCOPE:
    case REQUESTING_AND_TOP_ORIGIN_SCOPE:
      return true;
    case TOP_ORIGIN_ONLY_SCOPE:
    case REQUESTING_SCHEMEFUL_SITE_ONLY_SCOPE:
    case REQUESTING_ORIGIN_ONLY_SCOPE:
    case GENERIC_SINGLE_ORIGIN_SCOPE:
      return false;
  }
  // Reached only if the field holds a number outside the enum; such a type gets no secondary
  // pattern.
  return false;
}

}  // namespace content_settings
