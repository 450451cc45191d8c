/*
 * Runs each GET on its own thread and hands the result back on the thread that calls
 * DeliverFinished. Get records the thread and its completion under an id; the worker performs the
 * transfer and posts the response under the same id. DeliverFinished matches the two, joins the
 * thread and calls the completion. Only the finished queue is touched by both sides, and the mutex
 * guards it.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace Engine::Net {

struct HttpClient::Shared {
  struct Finished {
    std::uint64_t id;
    HttpResponse response;
  };
  struct Running {
    std::uint64_t id;
    std::thread worker;
    Completion done;
  };

  std::mutex mutex;
  std::deque<Finished> finished;  // guarded by mutex
  std::vector<Running> running;   // main thread only
  std::uint64_t nextId = 0;
};

namespace {

// Returning fewer bytes than were offered would make libcurl abort the transfer. The data is not
// null-terminated, hence the explicit length.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

HttpResponse Transfer(const std::string& url, const HttpOptions& options) {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "the HTTP client could not be started";
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we run on threads
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  // This limit covers the whole transfer, connecting included, so the defaults allow 15 seconds in
  // total, not 20.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets have their own protocol list, so a redirect cannot lead to another scheme.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    response.ok = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    // libcurl may leave the buffer empty, in which case the generic text for the code is used. A
    // partly received body is dropped.
    response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    response.body.clear();
  }
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  // A length of 0 would make curl_easy_escape call strlen on data that need not be
  // null-terminated.
  if (text.empty()) return {};
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (!escaped) throw std::bad_alloc();
  std::string result(escaped);
  curl_free(escaped);
  return result;
}

HttpClient::HttpClient(HttpOptions options) : options_(options), shared_(std::make_shared<Shared>()) {
  // Reference-counted by libcurl; paired with the cleanup below.
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

// Workers use libcurl until they end, so all are joined before the global cleanup.
HttpClient::~HttpClient() {
  for (auto& running : shared_->running)
    if (running.worker.joinable()) running.worker.join();
  curl_global_cleanup();
}

HttpClient& HttpClient::Of(World& world) {
  if (auto* client = world.GetSubsystem<HttpClient>()) return *client;
  return world.AddSubsystem<HttpClient>();
}

void HttpClient::Get(std::string url, Completion done) {
  const std::uint64_t id = shared_->nextId++;
  // Options are copied, so a later SetOptions does not affect this request.
  std::thread worker([shared = shared_, id, url = std::move(url), options = options_] {
    HttpResponse response = Transfer(url, options);
    std::lock_guard lock(shared->mutex);
    shared->finished.push_back({id, std::move(response)});
  });
  shared_->running.push_back({id, std::move(worker), std::move(done)});
}

int HttpClient::DeliverFinished() {
  std::deque<Shared::Finished> finished;
  {
    std::lock_guard lock(shared_->mutex);
    // Taking the whole queue lets completions run without the lock, so workers can keep posting.
    finished.swap(shared_->finished);
  }
  int delivered = 0;
  for (auto& item : finished) {
    Completion done;
    auto& running = shared_->running;
    for (auto it = running.begin(); it != running.end(); ++it) {
      if (it->id != item.id) continue;
      it->worker.join();  // it has posted its answer, so this returns at once
      done = std::move(it->done);
      running.erase(it);
      break;
    }
    ++delivered;
    // A completion may start further requests; the list is not walked any more here.
    if (done) done(item.response);
  }
  return delivered;
}

// Includes transfers that have finished but still await DeliverFinished.
std::size_t HttpClient::pending() const { return shared_->running.size(); }

}  // namespace Engine::Net
