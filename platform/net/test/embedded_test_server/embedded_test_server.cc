#include "net/test/embedded_test_server/embedded_test_server.h"

#include "base/functional/bind.h"

// Only this file includes the library, so enabling its TLS server here
// changes no other translation unit (the library's package flags may have
// enabled it already).
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "base/logging.h"

namespace net::test_server {
namespace {

constexpr char kLoopbackAddress[] = "127.0.0.1";

Method MethodFromString(const std::string& method) {
  if (method == "GET") return METHOD_GET;
  if (method == "HEAD") return METHOD_HEAD;
  if (method == "POST") return METHOD_POST;
  if (method == "PUT") return METHOD_PUT;
  if (method == "DELETE") return METHOD_DELETE;
  if (method == "PATCH") return METHOD_PATCH;
  if (method == "CONNECT") return METHOD_CONNECT;
  if (method == "OPTIONS") return METHOD_OPTIONS;
  return METHOD_UNKNOWN;
}

// Ends every connection this process accepted on 127.0.0.1:`port`: the
// server's workers wait on an idle kept-alive connection until its
// keep-alive runs out, and stopping the server joins them. The listening
// socket has no peer and is left alone; so are the clients' own sockets
// (their local port is not the server's).
void EndAcceptedConnections(uint16_t port) {
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return;
  const int listing = dirfd(fds);
  while (const dirent* entry = readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == listing) continue;
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        length != sizeof(local) || local.sin_family != AF_INET || ntohs(local.sin_port) != port ||
        local.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
      continue;
    }
    sockaddr_in peer{};
    length = sizeof(peer);
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
      continue;
    }
    shutdown(static_cast<int>(fd), SHUT_RDWR);
  }
  closedir(fds);
}

}  // namespace

class EmbeddedTestServer::Impl {
 public:
  explicit Impl(Type type) : type_(type) {}
  ~Impl() { Shutdown(); }

  void SetCertificateFiles(std::string cert_path, std::string key_path) {
    cert_path_ = std::move(cert_path);
    key_path_ = std::move(key_path);
  }

  bool https() const { return type_ == TYPE_HTTPS; }

  bool Start(int port) {
    CHECK(!thread_.joinable()) << "the server is started once";
    if (https()) {
      auto tls = std::make_unique<httplib::SSLServer>(cert_path_.c_str(), key_path_.c_str());
      if (!tls->is_valid()) {
        LOG(ERROR) << "EmbeddedTestServer: unusable certificate or key";
        return false;
      }
      server_ = std::move(tls);
    } else {
      server_ = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *server_;
    server.set_keep_alive_timeout(1);
    // Small writes go out at once: with Nagle's algorithm a response written
    // in pieces waits for the client's delayed acknowledgement, some tens of
    // milliseconds per request.
    server.set_tcp_nodelay(true);
    // A client that pauses its reads (a download written to disk as it
    // comes, under a loaded machine) is slow, not gone: the library's five
    // seconds would cut such a response short.
    server.set_write_timeout(60, 0);
    if (https()) {
      // One request per TLS connection: a kept-alive TLS connection can hold
      // the next request back until the keep-alive runs out.
      server.set_keep_alive_max_count(1);
    }
    // Routes (not a pre-routing handler) so that request bodies are read
    // before the handler runs.
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);
    if (port == 0) {
      const int bound = server.bind_to_any_port(kLoopbackAddress);
      if (bound <= 0) return false;
      port_ = static_cast<uint16_t>(bound);
    } else {
      // A fixed port may still hold the closed connections of the server
      // that had it last (the library's sockets take SO_REUSEPORT only, and
      // a closed one blocks a plain rebind): take it over those too.
      server.set_socket_options([](int sock) {
        httplib::default_socket_options(sock);
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
      });
      if (!server.bind_to_port(kLoopbackAddress, port)) return false;
      port_ = static_cast<uint16_t>(port);
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Serving starts once the listen loop runs.
    for (int i = 0; i < 2000 && !server.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server.is_running();
  }

  bool Shutdown() {
    if (!thread_.joinable()) return true;
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    stop_signal_.notify_all();
    server_->stop();
    EndAcceptedConnections(port_);
    thread_.join();
    return true;
  }

  bool Started() const { return thread_.joinable(); }
  uint16_t port() const { return port_; }
  // Monitors and handlers running now, on any server thread.
  int requests_in_handlers() const { return requests_in_handlers_.load(); }

  // Waits for shut down or `max_wait`; true on shut down.
  bool WaitForShutdown(base::TimeDelta max_wait) {
    std::unique_lock<std::mutex> hold(lock_);
    if (max_wait == base::TimeDelta::Max()) {
      stop_signal_.wait(hold, [this] { return stopping_; });
      return true;
    }
    return stop_signal_.wait_for(hold, std::chrono::microseconds(max_wait.InMicroseconds()),
                                 [this] { return stopping_; });
  }

  std::vector<HandleRequestCallback> handlers;
  std::vector<MonitorRequestCallback> monitors;

 private:
  class Delegate : public HttpResponseDelegate {
   public:
    Delegate(Impl& server, httplib::Response& response) : server_(server), response_(response) {}

    void SetStatus(int code) override { response_.status = code; }
    void AddHeader(std::string_view name, std::string_view value) override {
      response_.set_header(std::string(name), std::string(value));
    }
    // Sent as written: the library compresses a body it holds whole for a
    // client that accepts it (Brotli at its slowest quality, seconds for a
    // script of a few megabytes), but never one it reads from a provider.
    void SetContent(std::string content, std::string content_type) override {
      if (content.empty()) {
        response_.set_content(std::move(content), content_type);
        return;
      }
      const size_t length = content.size();
      response_.set_content_provider(
          length, content_type,
          [body = std::move(content)](size_t offset, size_t size, httplib::DataSink& sink) {
            return sink.write(body.data() + offset, size);
          });
    }
    void SetChunkedContent(std::string content_type, std::vector<std::string> chunks,
                           base::TimeDelta delay) override {
      Impl* server = &server_;
      response_.set_chunked_content_provider(
          content_type,
          [server, chunks = std::move(chunks), delay, next = size_t{0}](
              size_t, httplib::DataSink& sink) mutable {
            if (next > 0 && server->WaitForShutdown(delay)) return false;
            if (next == chunks.size()) {
              sink.done();
              return true;
            }
            const std::string& chunk = chunks[next++];
            return sink.write(chunk.data(), chunk.size());
          });
    }
    bool WaitForShutdown(base::TimeDelta max_wait) override {
      return server_.WaitForShutdown(max_wait);
    }

   private:
    Impl& server_;
    httplib::Response& response_;
  };

  void Handle(const httplib::Request& raw, httplib::Response& response) {
    HttpRequest request;
    request.base_url = GURL(std::string(https() ? "https://" : "http://") + kLoopbackAddress + ":" +
                            std::to_string(port_) + "/");
    request.relative_url = raw.target.empty() ? raw.path : raw.target;
    request.method_string = raw.method;
    request.method = MethodFromString(raw.method);
    for (const auto& [name, value] : raw.headers) {
      request.headers[name] = value;
      request.all_headers += name + ": " + value + "\r\n";
    }
    request.content = raw.body;
    request.has_content = !raw.body.empty();
    for (const auto& [name, part] : raw.files) {
      request.form_parts.push_back({part.name, part.filename, part.content_type, part.content});
    }

    std::unique_ptr<HttpResponse> answer;
    ++requests_in_handlers_;
    for (const MonitorRequestCallback& monitor : monitors) monitor.Run(request);
    for (const HandleRequestCallback& handler : handlers) {
      answer = handler.Run(request);
      if (answer) break;
    }
    --requests_in_handlers_;
    if (answer) {
      Delegate delegate(*this, response);
      answer->SendResponse(delegate);
      return;
    }
    response.status = 404;
    response.set_content("Not Found", "text/plain");
  }

  const Type type_;
  std::string cert_path_;
  std::string key_path_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  uint16_t port_ = 0;
  std::mutex lock_;
  std::condition_variable stop_signal_;
  bool stopping_ = false;  // guarded by lock_
  std::atomic<int> requests_in_handlers_{0};
};

EmbeddedTestServer::EmbeddedTestServer(Type type) : impl_(std::make_unique<Impl>(type)) {}

void EmbeddedTestServer::SetCertificateFiles(const std::string& certificate_chain_pem_path,
                                             const std::string& private_key_pem_path) {
  DCHECK(!Started()) << "certificates are set before Start()";
  impl_->SetCertificateFiles(certificate_chain_pem_path, private_key_pem_path);
}
EmbeddedTestServer::~EmbeddedTestServer() {
  // A handler still running here most likely reads state of the server's
  // owner that is already gone: the owner must shut the server down first
  // (or declare it after that state).
  if (const int running = impl_->requests_in_handlers(); running > 0) {
    DLOG(ERROR) << "EmbeddedTestServer destroyed while " << running
                << " request(s) are in its handlers: call ShutdownAndWaitUntilComplete() "
                   "before the state the handlers use goes";
  }
}

bool EmbeddedTestServer::Start(int port) { return impl_->Start(port); }
bool EmbeddedTestServer::ShutdownAndWaitUntilComplete() { return impl_->Shutdown(); }
bool EmbeddedTestServer::Started() const { return impl_->Started(); }

GURL EmbeddedTestServer::base_url() const {
  return GURL(std::string(impl_->https() ? "https://" : "http://") + kLoopbackAddress + ":" +
              std::to_string(port()) + "/");
}

GURL EmbeddedTestServer::GetURL(std::string_view relative_url) const {
  return base_url().Resolve(relative_url);
}

GURL EmbeddedTestServer::GetURL(std::string_view hostname, std::string_view relative_url) const {
  return GURL(std::string(impl_->https() ? "https://" : "http://") + std::string(hostname) +
              ":" + std::to_string(port()) + "/")
      .Resolve(relative_url);
}

uint16_t EmbeddedTestServer::port() const { return impl_->port(); }

void EmbeddedTestServer::RegisterRequestHandler(const HandleRequestCallback& callback) {
  DCHECK(!Started()) << "handlers are registered before Start()";
  impl_->handlers.push_back(callback);
}

void EmbeddedTestServer::RegisterRequestMonitor(const MonitorRequestCallback& callback) {
  DCHECK(!Started()) << "monitors are registered before Start()";
  impl_->monitors.push_back(callback);
}

EmbeddedTestServer::HandleRequestCallback EmbeddedTestServer::RespondWithHtml(std::string html) {
  return base::BindRepeating(
      [](const std::string& html, const HttpRequest&) -> std::unique_ptr<HttpResponse> {
        auto response = std::make_unique<BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content(html);
        return response;
      },
      std::move(html));
}

}  // namespace net::test_server
