#pragma once
// A tiny HTTP server on 127.0.0.1 and an ephemeral port, for tests: every request is answered by
// the handler (status and body) and the connection is closed. It serves on its own thread until
// it is destroyed, and records the request target (path and query) of every request it saw.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine::Net {

class LocalHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Reply(const std::string& target)>;

  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string address() const;
  std::vector<std::string> targets() const;

  // A loopback port nothing listens on (bound once, then closed), for refused connections.
  static int ClosedPort();

 private:
  void Serve();
  void Answer(int connection);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace Engine::Net
