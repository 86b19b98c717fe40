// How long a rule lives and how it is kept, given when it is written.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_CONSTRAINTS_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_CONSTRAINTS_H_

#include <optional>

#include "base/time/time.h"

namespace content_settings {

// Stored as the "model" integer of a rule; never renumber.
enum class SessionModel {
  // Kept until it expires or is removed.
  DURABLE = 0,
  // Dropped when the browser restarts without restoring the session.
  USER_SESSION = 1,
  // Dropped at every restart.
  NON_RESTORABLE_USER_SESSION = 2,
  // Dropped when the page that asked for it is gone.
  ONE_TIME = 3,
  kMaxValue = ONE_TIME,
};

// The session model of a stored integer, when it is one.
std::optional<SessionModel> SessionModelFromInt(int value);

class ContentSettingConstraints {
 public:
  // Created now (by the wall clock).
  ContentSettingConstraints();
  explicit ContentSettingConstraints(base::Time now);
  ContentSettingConstraints(const ContentSettingConstraints&);
  ContentSettingConstraints& operator=(const ContentSettingConstraints&);
  ~ContentSettingConstraints();

  base::Time created_at() const { return created_at_; }
  // Zero: no expiry.
  base::TimeDelta lifetime() const { return lifetime_; }
  void set_lifetime(base::TimeDelta lifetime) { lifetime_ = lifetime; }
  // created_at() + lifetime(), or the null time without a lifetime.
  base::Time expiration() const;

  SessionModel session_model() const { return session_model_; }
  void set_session_model(SessionModel model) { session_model_ = model; }

  bool track_last_visit_for_autoexpiration() const {
    return track_last_visit_for_autoexpiration_;
  }
  void set_track_last_visit_for_autoexpiration(bool track) {
    track_last_visit_for_autoexpiration_ = track;
  }

 private:
  base::Time created_at_;
  base::TimeDelta lifetime_;
  SessionModel session_model_ = SessionModel::DURABLE;
  bool track_last_visit_for_autoexpiration_ = false;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_CONSTRAINTS_H_
