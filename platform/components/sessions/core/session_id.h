// A number naming a window or a closed entry for the life of the process.
// Fresh ids never repeat; the invalid id is 0.
#ifndef COMPONENTS_SESSIONS_CORE_SESSION_ID_H_
#define COMPONENTS_SESSIONS_CORE_SESSION_ID_H_

namespace sessions {

class SessionID {
 public:
  static SessionID NewUnique();
  static constexpr SessionID InvalidValue() { return SessionID(0); }
  // For ids handed out elsewhere (a window's own number).
  static constexpr SessionID FromSerializedValue(int value) { return SessionID(value); }

  int id() const { return id_; }
  bool is_valid() const { return id_ != 0; }
  friend bool operator==(SessionID a, SessionID b) { return a.id_ == b.id_; }
  friend bool operator!=(SessionID a, SessionID b) { return a.id_ != b.id_; }
  friend bool operator<(SessionID a, SessionID b) { return a.id_ < b.id_; }

 private:
  explicit constexpr SessionID(int id) : id_(id) {}
  int id_;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_SESSION_ID_H_
