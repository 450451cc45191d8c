/*
 * Exercises the HTTP client against a small server on the same machine, so no outside network is
 * needed. Get starts a transfer and returns at once; its callback runs later, inside World::Frame,
 * on the thread that runs the frames. The tests therefore have to pump frames until an answer
 * shows up. They cover delivery, error statuses, refused connections, time-outs and closing the
 * world during a transfer.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/LocalHttpServer.h"

namespace {

using Engine::Net::HttpClient;
using Engine::Net::HttpResponse;
using Engine::Net::LocalHttpServer;

// Runs frames until the answer arrived (or a generous bound of wall time passed).
std::optional<HttpResponse> RunUntilAnswered(Engine::World& world, HttpClient& client, const std::string& url) {
  // Stays empty if the deadline passes first, which is why callers assert on it before reading any
  // member.
  std::optional<HttpResponse> answer;
  client.Get(url, [&](const HttpResponse& r) { answer = r; });
  // The steady clock is used because a change of the system time cannot stretch or cut the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    world.Frame();
    // A short pause keeps the loop from using a whole core while the transfer runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return answer;
}

TEST(PercentEncode, EncodesEverythingButUnreservedCharacters) {
  // Encoding works on bytes, with upper-case hex digits: the two UTF-8 bytes of one accented
  // letter become "%C3%A9". The plus sign is encoded too, since many servers read a bare one in a
  // query as a space.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a%20b"},
      {"a&b=c?d/e", "a%26b%3Dc%3Fd%2Fe"},
      {"100%", "100%25"},
      {"line\nbreak", "line%0Abreak"},
      {"\xc3\xa9", "%C3%A9"},
      {"+", "%2B"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(Engine::Net::PercentEncode(text), encoded) << text;
}

TEST(HttpClient, DeliversTheAnswerOnTheMainThreadDuringAFrame) {
  LocalHttpServer server([](const std::string& target) { return LocalHttpServer::Reply{200, "echo " + target}; });
  Engine::World world;
  HttpClient& client = HttpClient::Of(world);
  // One world has one client, so repeated calls to Of must give the same object.
  EXPECT_EQ(&client, &HttpClient::Of(world));

  const auto caller = std::this_thread::get_id();
  std::optional<std::thread::id> deliveredOn;
  std::optional<HttpResponse> answer;
  client.Get(server.address() + "/a/b?x=1", [&](const HttpResponse& r) {
    deliveredOn = std::this_thread::get_id();
    answer = r;
  });
  // Nothing is delivered outside the frame loop, however long the transfer has been done.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(answer);
  // A request counts as pending until its callback has run, not just until the bytes have arrived.
  EXPECT_EQ(client.pending(), 1u);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!answer && std::chrono::steady_clock::now() < deadline) world.Frame();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "echo /a/b?x=1");
  EXPECT_EQ(deliveredOn, caller);
  EXPECT_EQ(client.pending(), 0u);
  EXPECT_EQ(server.targets(), std::vector<std::string>{"/a/b?x=1"});
}

TEST(HttpClient, ErrorStatusesStillCarryTheirBody) {
  LocalHttpServer server([](const std::string&) { return LocalHttpServer::Reply{500, "broken"}; });
  Engine::World world;
  auto answer = RunUntilAnswered(world, HttpClient::Of(world), server.address() + "/x");
  ASSERT_TRUE(answer);
  // ok says that an HTTP answer arrived, whatever its status; callers must check status separately
  // to notice a 500.
  EXPECT_TRUE(answer->ok);
  EXPECT_EQ(answer->status, 500);
  EXPECT_EQ(answer->body, "broken");
}

TEST(HttpClient, RefusedConnectionFailsWithAReason) {
  Engine::World world;
  // The port is asked for at run time, because a fixed number might be in use on some machine.
  const int port = LocalHttpServer::ClosedPort();
  auto answer = RunUntilAnswered(world, HttpClient::Of(world), "http://127.0.0.1:" + std::to_string(port) + "/x");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_FALSE(answer->error.empty());
  EXPECT_TRUE(answer->body.empty());
}

TEST(HttpClient, SlowAnswerEndsAtTheTotalTimeOut) {
  LocalHttpServer server([](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return LocalHttpServer::Reply{200, "late"};
  });
  Engine::World world;
  HttpClient& client = HttpClient::Of(world);
  // The server answers after 600 ms, beyond the total limit of 200 ms. The connect limit is far
  // longer, so the total limit is the one that ends the transfer.
  client.SetOptions({.connectTimeoutMs = 1000, .totalTimeoutMs = 200});
  auto answer = RunUntilAnswered(world, client, server.address() + "/slow");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_FALSE(answer->error.empty());
}

TEST(HttpClient, ClosingWithATransferRunningDropsItsCompletion) {
  LocalHttpServer server([](const std::string&) { return LocalHttpServer::Reply{200, "ok"}; });
  bool called = false;
  {
    // The inner scope destroys the world, and the client with it, right after the request starts.
    // The server and the flag are declared outside so that both outlive the client.
    Engine::World world;
    HttpClient::Of(world).Get(server.address() + "/x", [&](const HttpResponse&) { called = true; });
  }
  EXPECT_FALSE(called);
}

}  // namespace
