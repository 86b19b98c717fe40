// How soon a request should get a connection when connections are scarce.
// Higher values go first; requests of equal priority go in the order they
// were started.
#ifndef NET_BASE_REQUEST_PRIORITY_H_
#define NET_BASE_REQUEST_PRIORITY_H_

namespace net {

enum RequestPriority {
  THROTTLED = 0,
  IDLE = 1,
  LOWEST = 2,
  LOW = 3,
  MEDIUM = 4,
  HIGHEST = 5,
  MINIMUM_PRIORITY = THROTTLED,
  MAXIMUM_PRIORITY = HIGHEST,
};

}  // namespace net

#endif  // NET_BASE_REQUEST_PRIORITY_H_
