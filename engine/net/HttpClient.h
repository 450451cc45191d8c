#pragma once
// HTTP GET requests run on worker threads; their completions come back on the main thread inside
// the frame loop (EndOfFrame), so callers never see another thread. Every request is bounded by a
// connect time-out and a total time-out, which also bounds how long closing the client can wait.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"

namespace Engine::Net {

struct HttpResponse {
  bool ok = false;      // a full answer arrived (any HTTP status)
  long status = 0;      // the HTTP status code when ok
  std::string body;     // the whole answer body
  std::string error;    // why the transfer failed when not ok
};

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
};

// Percent-encodes every byte outside the unreserved set (letters, digits, "-", ".", "_", "~").
std::string PercentEncode(std::string_view text);

class HttpClient final : public Subsystem {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  explicit HttpClient(HttpOptions options = {});
  // Waits for running transfers (bounded by their time-outs); their completions are dropped.
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The world's client, added on first use.
  static HttpClient& Of(World& world);

  const HttpOptions& options() const { return options_; }
  void SetOptions(HttpOptions options) { options_ = options; }

  // Starts a GET; `done` runs on the calling (main) thread when a later frame delivers it.
  void Get(std::string url, Completion done);

  // Runs the completions of every finished transfer; returns how many ran. The frame calls it.
  int DeliverFinished();
  // Transfers started and not yet delivered.
  std::size_t pending() const;

  void EndOfFrame(World&) override { DeliverFinished(); }

 private:
  struct Shared;
  HttpOptions options_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace Engine::Net
