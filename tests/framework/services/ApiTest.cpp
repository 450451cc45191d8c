/*
 * Tests the web API client against a small local HTTP server. A request is built from the base
 * address, the method name, the caller's parameters and five standard ones; the answer arrives in
 * a later frame, so tests pump frames with RunUntilDone before they look at it. The answer is
 * searched for an error record, and failures come back inside the result as request, response or
 * connection exceptions. Crash reports, which go through the same path, are tested at the end.
 */
#include "framework/services/Api.h"

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/net/LocalHttpServer.h"
#include "framework/services/ApiCrashReports.h"
#include "framework/services/ApiErrors.h"
#include "framework/services/Build.h"
#include "tests/framework/services/ServicesFixture.h"

namespace {

using Engine::Net::LocalHttpServer;
using Kestro::Api::Api;
using Kestro::Api::Parameters;

class ApiTest : public ServicesTesting::ServicesTest {
 protected:
  // A fixed version keeps the expected addresses independent of the build that runs the tests.
  ApiTest() { Api::version() = "1.2.3"; }
};

TEST_F(ApiTest, StandardParametersAreExactlyTheFiveInOrder) {
  const Parameters expected{
      {"mode", "production"}, {"token", ""}, {"platform", "android"}, {"version", "1.2.3"}, {"less", "true"}};
  // The comparison covers order as well as content, because Parameters is a sequence and its order
  // becomes the order in the address.
  EXPECT_EQ(Api::SetParameters(), expected);

  Parameters own{{"id", "7"}};
  // Given a list, SetParameters extends it in place: the caller's entry stays first and the five
  // standard ones follow, which makes 6.
  Api::SetParameters(own);
  ASSERT_EQ(own.size(), 6u);
  EXPECT_EQ(own.front(), (std::pair<std::string, std::string>{"id", "7"}));
  EXPECT_EQ(own[1].first, "mode");

  Parameters clash{{"mode", "debug"}};
  // A caller's key that equals a standard one is refused instead of overriding it or being sent
  // twice.
  EXPECT_THROW(Api::SetParameters(clash), std::invalid_argument);
}

TEST_F(ApiTest, TokenLastsAsLongAsItsScope) {
  {
    Kestro::Api::Token token("s3cret");
    // Dispose does not end the token early; only leaving the scope clears it, so requests made
    // after Dispose still carry it.
    token.Dispose();
    EXPECT_EQ(Api::token(), "s3cret");
    EXPECT_EQ(Api::SetParameters()[1], (std::pair<std::string, std::string>{"token", "s3cret"}));
  }
  EXPECT_EQ(Api::token(), "");
}

TEST_F(ApiTest, AddressEncodesEveryKeyAndValueInOrder) {
  Api::SetBasement("http://api.example/v1/");
  Kestro::Api::Token token("a+b");
  // Keys are encoded as well as values. A space becomes %20 and not a plus, & and = become %26 and
  // %3D so they cannot split the query, and ü becomes its two UTF-8 bytes, %C3%BC.
  EXPECT_EQ(Api::MakeAddress("exceptions.update", {{"id", "3"}, {"the comment", "x&y=z ü"}}),
            "http://api.example/v1/exceptions.update/?id=3&the%20comment=x%26y%3Dz%20%C3%BC"
            "&mode=production&token=a%2Bb&platform=android&version=1.2.3&less=true");
}

TEST_F(ApiTest, AnswerWithoutErrorRecordIsReturnedUnchanged) {
  const std::string body = "something: else\nlist: [1, 2]\n";
  // The handler holds body by reference, which works because body is declared before the server
  // and so is destroyed after it.
  LocalHttpServer server([&](const std::string&) { return LocalHttpServer::Reply{200, body}; });
  Api::SetBasement(server.address());
  auto answer = Api::Get("things.list", {{"q", "a b"}});
  EXPECT_FALSE(answer.IsDone());  // the answer comes in a later frame
  ASSERT_TRUE(RunUntilDone(answer));
  ASSERT_TRUE(answer.IsSucceeded()) << FailureMessage<std::exception>(answer);
  EXPECT_EQ(answer.Value(), body);
  // The server sees the empty token as "token=", so the parameter is sent even when there is no
  // token.
  EXPECT_EQ(server.targets(),
            std::vector<std::string>{"/things.list/?q=a%20b&mode=production&token=&platform=android&version=1.2.3&less=true"});
}

TEST_F(ApiTest, ErrorRecordFailsWithTheServersMessage) {
  LocalHttpServer server([](const std::string&) {
    // The message contains a colon followed by a space and therefore has to be quoted to be valid
    // YAML. The status is 200: the record alone makes the request fail.
    return LocalHttpServer::Reply{200, "error:\n  code: 403\n  message: \"Token expired: sign in again\"\n"};
  });
  Api::SetBasement(server.address());
  auto answer = Api::Request("users.me");
  ASSERT_TRUE(RunUntilDone(answer));
  EXPECT_EQ(FailureMessage<Kestro::Api::RequestException>(answer), "Token expired: sign in again");
}

TEST_F(ApiTest, UnreadableAnswerFailsWithTheAddressAndTheContent) {
  // The bracket is never closed, so the text cannot be parsed, and there is no server message to
  // pass on.
  const std::string body = "error: [unclosed\n  : :";
  LocalHttpServer server([&](const std::string&) { return LocalHttpServer::Reply{200, body}; });
  Api::SetBasement(server.address());
  Kestro::Api::Token token("hidden");
  auto answer = Api::Request("users.me", {{"a", "1"}});
  ASSERT_TRUE(RunUntilDone(answer));
  // The message quotes the whole address for diagnosis but masks the token as ***, since such
  // messages can end up in logs; the real value "hidden" must not appear.
  EXPECT_EQ(FailureMessage<Kestro::Api::ResponseException>(answer),
            "API response cannot be processed.\nPlease review your request:\nRequested path: " + server.address() +
                "/users.me/?a=1&mode=production&token=***&platform=android&version=1.2.3&less=true\n"
                "Response content: " + body);
}

TEST_F(ApiTest, MalformedErrorRecordIsAnUnreadableAnswer) {
  // The error record is there, but its code is a word and not a number, so it counts as unreadable
  // and not as a server error.
  LocalHttpServer server([](const std::string&) { return LocalHttpServer::Reply{200, "error:\n  code: many\n"}; });
  Api::SetBasement(server.address());
  auto answer = Api::Request("users.me");
  ASSERT_TRUE(RunUntilDone(answer));
  EXPECT_NE(FailureMessage<Kestro::Api::ResponseException>(answer).find("Response content: error:"), std::string::npos);
}

// Answers from the network at their worst: refused as unreadable, naming the request, never a
// crash or an exhausted memory.
TEST_F(ApiTest, HostileAnswersAreUnreadableAnswers) {
  // Each of the nine levels refers nine times to the one before. The text is short, but fully
  // expanded it would hold 9^9, or 387,420,489, entries.
  std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < 9; ++i) {
    const std::string prev = "*a" + std::to_string(i - 1);
    bomb += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [" + prev;
    for (int k = 0; k < 8; ++k) bomb += ", " + prev;
    bomb += "]\n";
  }
  // Three ways to hurt a parser: aliases that multiply, a million nested lists that could exhaust
  // the call stack, and an anchor that contains itself and would never end when followed.
  for (const std::string& body : {bomb, std::string(1000000, '['), std::string("error: &e {code: *e}\n")}) {
    // The parser is first asked directly, where nullopt means unreadable, and then through a full
    // request, where the same answer must become a ResponseException.
    EXPECT_EQ(Api::ParseResponse(body), std::nullopt);
    LocalHttpServer server([&](const std::string&) { return LocalHttpServer::Reply{200, body}; });
    Api::SetBasement(server.address());
    auto answer = Api::Request("users.me");
    ASSERT_TRUE(RunUntilDone(answer));
    EXPECT_NE(FailureMessage<Kestro::Api::ResponseException>(answer).find("/users.me/?"), std::string::npos);
  }
}

TEST_F(ApiTest, HttpErrorWithoutErrorRecordIsNotASuccess) {
  // The body has no error record, so the failure has to come from the status 500, and the message
  // falls back to quoting the content.
  LocalHttpServer server([](const std::string&) { return LocalHttpServer::Reply{500, "Internal Server Error"}; });
  Api::SetBasement(server.address());
  auto answer = Api::Request("users.me");
  ASSERT_TRUE(RunUntilDone(answer));
  EXPECT_NE(FailureMessage<Kestro::Api::ResponseException>(answer).find("Internal Server Error"), std::string::npos);
}

TEST_F(ApiTest, NetworkFailureFailsTheResult) {
  // Nothing listens on this port, so the connection itself fails and the result carries a
  // ConnectionException rather than a ResponseException.
  Api::SetBasement("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()));
  auto answer = Api::Request("users.me");
  ASSERT_TRUE(RunUntilDone(answer));
  EXPECT_NE(FailureMessage<Kestro::Api::ConnectionException>(answer).find("API request failed"), std::string::npos);
}

TEST_F(ApiTest, EmptyBaseAddressFailsAtOnceAndSendsNothing) {
  Api::SetBasement("");
  auto answer = Api::Request("users.me");
  // No frame has been run yet, so the failure must be set before Request returns.
  ASSERT_TRUE(answer.IsDone());
  EXPECT_NE(FailureMessage<Kestro::Api::ConnectionException>(answer).find("The API address is not set"), std::string::npos);
  auto* client = runtime.world().GetSubsystem<Engine::Net::HttpClient>();
  // The HTTP client may not have been created at all, which proves just as well that nothing was
  // sent; hence the null check before pending().
  EXPECT_TRUE(client == nullptr || client->pending() == 0u);
}

using ApiSettingsTest = ServicesTesting::ServicesTest;

// This uses the plain services fixture, and the file must be written before the first GetBasement
// call, which reads it.
TEST_F(ApiSettingsTest, BaseAddressComesFromTheSettingsFile) {
  assets.Write("assets/Settings/api.yaml", "basement: \"http://api.example\"\npackage: com.example.game\n");
  EXPECT_EQ(Api::GetBasement(), "http://api.example");
  EXPECT_EQ(Api::package(), "com.example.game");
}

TEST_F(ApiTest, ShippedSettingsLeaveTheAddressEmpty) {
  // The roots now point at the real assets in the source tree, so this guards the shipped file
  // against a committed address.
  Kestro::Services::ServiceResources::SetRoots({std::filesystem::path(KESTRO_SOURCE_DIR) / "assets", {}});
  EXPECT_EQ(Api::GetBasement(), "");
}

TEST_F(ApiTest, CrashReportNeedsTheBuildRecord) {
  // Without the build record the report fails immediately, before any request, as IsDone without a
  // running frame shows.
  Kestro::Services::Build::info().reset();
  auto report = Kestro::Api::Exceptions::Create("boom", "at main");
  ASSERT_TRUE(report.IsDone());
  EXPECT_EQ(FailureMessage<Kestro::Exceptions::Exception>(report), Kestro::Services::Build::missingMessage);
}

TEST_F(ApiTest, CrashReportSendsBuildConditionAndTraceAndReadsTheId) {
  // The answer is JSON, which the YAML parser can read as well, so the id is found in the same
  // way.
  LocalHttpServer server([](const std::string&) { return LocalHttpServer::Reply{200, "{\"id\": 41}"}; });
  Api::SetBasement(server.address());
  Kestro::Services::Build::info() = Kestro::Services::Build::Info{12, 3, "1.2.3", "abc", "main"};
  auto report = Kestro::Api::Exceptions::Create("null reference", "at A\nat B");
  ASSERT_TRUE(RunUntilDone(report));
  ASSERT_TRUE(report.IsSucceeded()) << FailureMessage<std::exception>(report);
  EXPECT_EQ(report.Value().id, 41);

  auto comment = Kestro::Api::Exceptions::Update(41, "seen twice");
  ASSERT_TRUE(RunUntilDone(comment));
  EXPECT_TRUE(comment.IsSucceeded());
  const auto targets = server.targets();
  ASSERT_EQ(targets.size(), 2u);
  // rfind with position 0 can only match at the start, so a result of 0 means that the target
  // begins with this text. The build is the first Info field, 12, and the line break in the trace
  // is sent as %0A.
  EXPECT_EQ(targets[0].rfind("/exceptions.create/?build=12&condition=null%20reference&trace=at%20A%0Aat%20B&mode=", 0), 0u)
      << targets[0];
  EXPECT_EQ(targets[1].rfind("/exceptions.update/?id=41&comment=seen%20twice&mode=", 0), 0u) << targets[1];
}

TEST_F(ApiTest, CrashReportWithAnUnreadableIdFails) {
  LocalHttpServer server([](const std::string&) { return LocalHttpServer::Reply{200, "{\"id\": \"x\"}"}; });
  // The id is text and not a number, so the request succeeds on the network but the report still
  // fails, quoting the content.
  Api::SetBasement(server.address());
  Kestro::Services::Build::info() = Kestro::Services::Build::Info{1, 1, "1", "c", "b"};
  auto report = Kestro::Api::Exceptions::Create("c", "t");
  ASSERT_TRUE(RunUntilDone(report));
  EXPECT_NE(FailureMessage<Kestro::Api::ResponseException>(report).find("Response content: {\"id\": \"x\"}"), std::string::npos);
}

}  // namespace
