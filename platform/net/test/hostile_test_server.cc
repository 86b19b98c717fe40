/*
 * Accepts loopback connections on one thread and serves each on a thread of its own, which parses
 * requests, logs them and picks an answer by path. ServeBody fills the table of fixed bodies
 * before Start, which binds the socket and launches the accept loop. The counters, the request
 * log, the descriptor set and the stop flag are shared by these threads under one mutex, and a
 * condition variable lets Stop cut timed waits short. Stop joins the acceptor first and the
 * connection threads after it. The public class forwards to an Impl that holds this state.
 */
#include "net/test/hostile_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "base/strings/string_util.h"

namespace net::test_server {
namespace {

// Applies to each wait for more bytes, not to a request as a whole.
constexpr std::chrono::milliseconds kReadTimeout{10000};
constexpr size_t kMaxHeadBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 1024 * 1024;

// The value of `key` in the query of `target` as a non-negative number.
std::optional<int64_t> QueryNumber(std::string_view target, std::string_view key) {
  const size_t question = target.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const size_t equals = pair.find('=');
    // The whole key must match, and a pair without '=' is skipped. The first match decides; later
    // duplicates are not looked at.
    if (equals == std::string_view::npos || pair.substr(0, equals) != key) continue;
    const std::string_view value = pair.substr(equals + 1);
    int64_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The value must be a number to its last character: "5" gives 5, while "5x", "-1" and an empty
    // value give nullopt, which callers treat like a missing key.
    if (error != std::errc() || end != value.data() + value.size() || number < 0) {
      return std::nullopt;
    }
    return number;
  }
  return std::nullopt;
}

std::string_view PathOf(std::string_view target) {
  // Without a '?', find returns npos and substr keeps the whole target.
  return target.substr(0, target.find('?'));
}

}  // namespace

// A connection's descriptor belongs to its Serve thread, which closes it; open_fds_ lists it so
// that Stop can shut it down from outside. options_, bodies_, listener_ and port_ need no lock
// because they are set before the threads start.
class HostileTestServer::Impl {
 public:
  explicit Impl(const Options& options) : options_(options) {}
  ~Impl() { Stop(); }

  void ServeBody(std::string path, std::string content_type, std::string body) {
    bodies_[std::move(path)] = {std::move(content_type), std::move(body)};
  }

  bool Start() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    const int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in `address` is still zero here, so the kernel picks a free one, and getsockname
    // writes the choice back into `address`.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, options_.backlog) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      close(listener_);
      listener_ = -1;
      return false;
    }
    port_ = ntohs(address.sin_port);
    // Started last, since the new thread uses listener_ straight away.
    acceptor_ = std::thread(&Impl::AcceptLoop, this);
    return true;
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Makes a second call, such as the destructor's after an explicit Stop, do nothing, and
      // likewise a call without a successful Start.
      if (stopping_ || listener_ < 0) return;
      stopping_ = true;
      // Wakes the accept loop and every connection blocked in a read.
      shutdown(listener_, SHUT_RDWR);
      // Shut down rather than closed: the Serve threads still use these descriptors, and a closed
      // number could be handed out again by the kernel.
      for (int fd : open_fds_) shutdown(fd, SHUT_RDWR);
    }
    wake_.notify_all();
    // Only the accept loop adds connection threads, so once it has ended the list taken below is
    // complete.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> hold(lock_);
      threads.swap(connection_threads_);
    }
    // Joined without holding lock_, because Serve needs the lock to finish.
    for (std::thread& thread : threads) thread.join();
    close(listener_);
  }

  uint16_t port() const { return port_; }

  int open_connections() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(open_fds_.size());
  }
  int max_open_connections() const {
    std::lock_guard<std::mutex> hold(lock_);
    return max_open_;
  }
  int accepted_connections() const {
    std::lock_guard<std::mutex> hold(lock_);
    return accepted_;
  }
  int max_concurrent_requests() const {
    std::lock_guard<std::mutex> hold(lock_);
    return max_in_flight_;
  }
  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }
  int RequestCount(std::string_view target) const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const Request& r) { return r.target == target; }));
  }

 private:
  struct Body {
    std::string content_type;
    std::string text;
  };

  // Waits `delay`; false when the server stops meanwhile.
  bool Wait(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> hold(lock_);
    // The predicate keeps spurious wakeups from ending the wait early, and makes the call return
    // false at once when the server is already stopping.
    return !wake_.wait_for(hold, delay, [this] { return stopping_; });
  }

  bool Stopping() {
    std::lock_guard<std::mutex> hold(lock_);
    return stopping_;
  }

  void AcceptLoop() {
    while (true) {
      // Clients that connect during this delay sit in the listen queue, which is how a small
      // backlog can fill up.
      if (options_.accept_delay.count() > 0 && !Wait(options_.accept_delay)) return;
      const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (Stopping()) return;
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      std::lock_guard<std::mutex> hold(lock_);
      // Stop may have walked open_fds_ between the accept and this lock. It would then never shut
      // this connection down, so the connection is dropped here.
      if (stopping_) {
        close(fd);
        return;
      }
      open_fds_.insert(fd);
      max_open_ = std::max(max_open_, static_cast<int>(open_fds_.size()));
      const int number = ++accepted_;
      // The thread object stays in the list after its connection ends, until Stop joins it.
      connection_threads_.emplace_back(&Impl::Serve, this, fd, number);
    }
  }

  // Reads into `buffer` until it holds `want` bytes or a head's end; false
  // on timeout, close or stop.
  bool ReadMore(int fd, std::string& buffer) {
    pollfd entry{fd, POLLIN, 0};
    // One wait and one read of up to 16 KiB; callers loop until they have enough. Zero is a
    // timeout and a negative result an error, and both end the connection.
    if (poll(&entry, 1, static_cast<int>(kReadTimeout.count())) <= 0) return false;
    char chunk[16 * 1024];
    const ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(got));
    return true;
  }

  bool Send(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
      // closed connection into an error instead of a SIGPIPE that would end the test process.
      const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // One connection: requests one after another while it stays alive.
  void Serve(int fd, int number) {
    // Lives across requests: bytes that arrive behind one request are kept as the start of the
    // next.
    std::string buffer;
    bool reset = false;
    while (true) {
      size_t head_end;
      while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxHeadBytes || !ReadMore(fd, buffer)) goto done;
      }
      Request request;
      request.connection = number;
      const std::string head = buffer.substr(0, head_end);
      // The extra 4 bytes are the blank line's "\r\n\r\n", so the buffer now starts with the body.
      buffer.erase(0, head_end + 4);
      const size_t line_end = head.find("\r\n");
      const std::string line = head.substr(0, line_end);
      const size_t space1 = line.find(' ');
      // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from
      // position 4. A line with fewer than two spaces ends the connection unanswered and unlogged.
      const size_t space2 = line.find(' ', space1 == std::string::npos ? 0 : space1 + 1);
      if (space1 == std::string::npos || space2 == std::string::npos) break;
      request.method = line.substr(0, space1);
      request.target = line.substr(space1 + 1, space2 - space1 - 1);
      size_t content_length = 0;
      bool close_after = false;
      std::string_view headers =
          line_end == std::string::npos ? std::string_view() : std::string_view(head).substr(line_end + 2);
      while (!headers.empty()) {
        const size_t end = headers.find("\r\n");
        const std::string_view header = headers.substr(0, end);
        headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
        const size_t colon = header.find(':');
        if (colon == std::string_view::npos) continue;
        // Header names are case-insensitive in HTTP, so they are compared in lower case.
        const std::string name = base::ToLowerASCII(header.substr(0, colon));
        const std::string_view value =
            base::TrimWhitespaceASCII(header.substr(colon + 1), base::TRIM_ALL);
        if (name == "content-length") {
          std::from_chars(value.data(), value.data() + value.size(), content_length);
        } else if (name == "connection" && base::EqualsCaseInsensitiveASCII(value, "close")) {
          close_after = true;
        }
      }
      // Checked before the body is read, so an oversized request is neither logged nor answered.
      if (content_length > kMaxBodyBytes) break;
      while (buffer.size() < content_length) {
        if (!ReadMore(fd, buffer)) goto done;
      }
      request.body = buffer.substr(0, content_length);
      buffer.erase(0, content_length);
      int earlier = 0;
      {
        // Counting and logging share one lock, so two connections asking for the same target at
        // once get different values of `earlier`, 0 and 1. The request counts as in flight from
        // here, with its body already read.
        std::lock_guard<std::mutex> hold(lock_);
        for (const Request& r : requests_) earlier += r.target == request.target;
        requests_.push_back(request);
        max_in_flight_ = std::max(max_in_flight_, ++in_flight_);
      }
      const bool keep = Answer(fd, request, earlier, reset);
      {
        std::lock_guard<std::mutex> hold(lock_);
        --in_flight_;
      }
      if (!keep || close_after || reset) break;
    }
  // The gotos come from nested read loops, where a break would leave only the inner loop.
  done:
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Removed before the close below, so Stop cannot shut down a number that already belongs to
      // another descriptor.
      open_fds_.erase(fd);
    }
    if (reset) {
      // A zero linger turns the close into a reset.
      linger hard{1, 0};
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    }
    close(fd);
  }

  // Answers one request; false when the connection must end. `earlier` is
  // how many requests to the same target came before this one.
  bool Answer(int fd, const Request& request, int earlier, bool& reset) {
    const std::string_view path = PathOf(request.target);
    if (path == "/reset") {
      const std::optional<int64_t> times = QueryNumber(request.target, "times");
      // With times=2, requests with `earlier` 0 and 1 are reset; the third has 2 and goes on to
      // the ordinary answer below.
      if (!times || earlier < *times) {
        reset = true;
        return false;
      }
    }
    if (path == "/silent") {
      // Wait returns false only on stop, so this holds the connection until then, even if the
      // client leaves.
      while (Wait(std::chrono::milliseconds(100))) {
      }
      return false;
    }
    if (path == "/dribble") {
      const int64_t bytes = QueryNumber(request.target, "bytes").value_or(10);
      const auto interval =
          std::chrono::milliseconds(QueryNumber(request.target, "interval_ms").value_or(1000));
      if (!Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                        std::to_string(bytes) + "\r\n\r\n")) {
        return false;
      }
      for (int64_t i = 0; i < bytes; ++i) {
        // The wait comes first, so the headers travel alone for one interval. With the defaults
        // the body takes about 10 seconds.
        if (!Wait(interval) || !Send(fd, "x")) return false;
      }
      // The promised Content-Length has been sent in full, so the connection can carry another
      // request.
      return true;
    }
    if (path == "/forever") {
      const auto interval =
          std::chrono::milliseconds(QueryNumber(request.target, "interval_ms").value_or(500));
      // No Content-Length is sent: the body lasts as long as the connection, so the client cannot
      // tell that the page is complete.
      if (!Send(fd,
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                "<!DOCTYPE html><html><head><title>Never finishes</title></head><body>"
                "<p>This page never finishes loading.</p>")) {
        return false;
      }
      // Also ends when a send fails, for example after the client has gone.
      while (Wait(interval) && Send(fd, " ")) {
      }
      return false;
    }
    // Applies to ServeBody paths too, and to "/reset" targets past their count.
    if (const std::optional<int64_t> delay = QueryNumber(request.target, "delay_ms")) {
      if (!Wait(std::chrono::milliseconds(*delay))) return false;
    }
    std::string content_type = "text/plain";
    std::string body = request.target;
    // Looked up without the query, so "/page?delay_ms=50" finds the body stored for "/page". The
    // default text keeps the query.
    if (auto it = bodies_.find(std::string(path)); it != bodies_.end()) {
      content_type = it->second.content_type;
      body = it->second.text;
    }
    // A HEAD answer states the length the body would have but leaves the body out, as HTTP
    // requires.
    return Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: " + content_type +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                        (request.method == "HEAD" ? std::string() : body));
  }

  const Options options_;
  std::map<std::string, Body> bodies_;  // Set before Start(), read-only after.
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread acceptor_;

  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;                       // guarded by lock_
  std::set<int> open_fds_;                      // guarded by lock_
  int max_open_ = 0;                            // guarded by lock_
  int accepted_ = 0;                            // guarded by lock_
  int in_flight_ = 0;                           // guarded by lock_
  int max_in_flight_ = 0;                       // guarded by lock_
  std::vector<Request> requests_;               // guarded by lock_
  std::vector<std::thread> connection_threads_;  // guarded by lock_
};

HostileTestServer::HostileTestServer() : HostileTestServer(Options()) {}
HostileTestServer::HostileTestServer(const Options& options)
    : impl_(std::make_unique<Impl>(options)) {}
// Destroying impl_ runs Stop. This is defined here because unique_ptr needs the complete Impl to
// delete it.
HostileTestServer::~HostileTestServer() = default;

void HostileTestServer::ServeBody(std::string path, std::string content_type, std::string body) {
  impl_->ServeBody(std::move(path), std::move(content_type), std::move(body));
}
bool HostileTestServer::Start() { return impl_->Start(); }
void HostileTestServer::Stop() { impl_->Stop(); }

GURL HostileTestServer::GetURL(std::string_view target) const {
  return GetURL("127.0.0.1", target);
}
GURL HostileTestServer::GetURL(std::string_view host, std::string_view target) const {
  // The host goes only into the URL. The port is known once Start has succeeded and is 0 before.
  return GURL("http://" + std::string(host) + ":" + std::to_string(impl_->port()) +
              std::string(target));
}
uint16_t HostileTestServer::port() const { return impl_->port(); }
int HostileTestServer::open_connections() const { return impl_->open_connections(); }
int HostileTestServer::max_open_connections() const { return impl_->max_open_connections(); }
int HostileTestServer::accepted_connections() const { return impl_->accepted_connections(); }
int HostileTestServer::max_concurrent_requests() const {
  return impl_->max_concurrent_requests();
}
std::vector<HostileTestServer::Request> HostileTestServer::requests() const {
  return impl_->requests();
}
int HostileTestServer::RequestCount(std::string_view target) const {
  return impl_->RequestCount(target);
}

}  // namespace net::test_server
