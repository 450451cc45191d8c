/*
 * Answers HTTP requests on a loopback socket, one connection at a time, from a single background
 * thread. The constructor binds, listens and then starts that thread in Serve, which accepts a
 * connection, lets Answer read the request and reply, and closes it. The owner's threads and the
 * serving thread share only targets_, under mutex_, and the atomic stopping_ flag. The destructor
 * must join the thread before it closes the listener the thread polls.
 */
#include "engine/net/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine::Net {

namespace {

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back into
// `port`. The caller owns the returned descriptor; it is bound but not yet listening.
int BindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Taken before close(), which may overwrite errno.
    const std::string reason = std::strerror(errno);
    ::close(fd);
    throw std::runtime_error("bind 127.0.0.1: " + reason);
  }
  port = ntohs(address.sin_port);
  return fd;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = BindLoopback(port_);
  // A destructor doesn't run when its constructor throws, so the listener is closed by hand here.
  if (::listen(listener_, 16) != 0) {
    ::close(listener_);
    throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
  }
  // Started last, because Serve reads listener_ as soon as it runs.
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // Serve sees the flag after its current poll of at most 20 ms, or once the connection it is
  // answering is finished; join waits for that.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::string LocalHttpServer::address() const { return fmt::format("http://127.0.0.1:{}", port_); }

std::vector<std::string> LocalHttpServer::targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

// The socket is bound but never put into listening state, so the kernel refuses connections to its
// port.
int LocalHttpServer::ClosedPort() {
  int port = 0;
  ::close(BindLoopback(port));
  return port;
}

void LocalHttpServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;  // wake often enough to notice stopping_
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void LocalHttpServer::Answer(int connection) {
  std::string request;
  char buffer[4096];
  // A request may arrive in several pieces, so bytes are gathered until the blank line that ends
  // the headers, or until 65536 bytes are held. A silent client is dropped after 2 seconds without
  // data, and nothing is recorded for it.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, 2000) <= 0) return;
    const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  // "GET <target> HTTP/1.1"
  const std::size_t start = request.find(' ');
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
  // 4. With fewer than two spaces the target is empty, yet still recorded and passed on.
  const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  const std::string target = end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
  {
    // Recorded before the reply is sent, so a client that has its answer finds its target in
    // targets(). The lock ends before the handler runs, so a handler may call targets() itself.
    std::lock_guard lock(mutex_);
    targets_.push_back(target);
  }
  const Reply reply = handler_ ? handler_(target) : Reply{404, ""};
  const std::string answer =
      fmt::format("HTTP/1.1 {} {}\r\nContent-Type: text/plain\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                  reply.status, ReasonPhrase(reply.status), reply.body.size(), reply.body);
  std::size_t sent = 0;
  // send() may take only part of the data, so the rest is offered again. MSG_NOSIGNAL turns a
  // closed peer into an error return instead of a SIGPIPE that would end the process.
  while (sent < answer.size()) {
    const ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += static_cast<std::size_t>(put);
  }
}

}  // namespace Engine::Net
