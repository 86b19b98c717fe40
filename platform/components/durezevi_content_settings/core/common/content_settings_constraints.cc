/*
 * Checks stored session model numbers and derives a rule's expiration from its creation time and
 * lifetime.
 */
#include "components/durezevi_content_settings/core/common/content_settings_constraints.h"

namespace content_settings {

std::optional<SessionModel> SessionModelFromInt(int value) {
  // 3 (ONE_TIME) passes, while 4 and -1 give nullopt. A model added later must also raise
  // kMaxValue to be accepted.
  if (value < 0 || value > static_cast<int>(SessionModel::kMaxValue)) {
    return std::nullopt;
  }
  return static_cast<SessionModel>(value);
}

ContentSettingConstraints::ContentSettingConstraints()
    : ContentSettingConstraints(base::Time::Now()) {}

ContentSettingConstraints::ContentSettingConstraints(base::Time now)
    : created_at_(now) {}

ContentSettingConstraints::ContentSettingConstraints(
    const ContentSettingConstraints&) = default;
ContentSettingConstraints& ContentSettingConstraints::operator=(
    const ContentSettingConstraints&) = default;
ContentSettingConstraints::~ContentSettingConstraints() = default;

base::Time ContentSettingConstraints::expiration() const {
  // Without this case a zero lifetime would yield created_at_, and the rule would expire at once
  // instead of never.
  if (lifetime_.is_zero()) {
    return base::Time();
  }
  return created_at_ + lifetime_;
}

}  // namespace content_settings
