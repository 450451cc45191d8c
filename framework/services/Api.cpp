/*
 * Sends requests to the game's web API and sorts the answers into results and failures. The
 * settings are read from a file on first use and kept with the token and version in a slot of the
 * current runtime. Request builds the address from the base address, the method name and the
 * parameters, sends it through the world's HTTP client and returns a Pending at once. The client's
 * callback later settles that Pending, after ParseResponse has looked for an error record in the
 * body.
 */
#include "framework/services/Api.h"

#include <charconv>
#include <stdexcept>

#include "engine/io/DataError.h"
#include "engine/io/DataNode.h"
#include "engine/io/DataReader.h"
#include "engine/net/HttpClient.h"
#include "framework/core/Runtime.h"
#include "framework/services/ApiErrors.h"
#include "framework/services/ServiceResources.h"

namespace Kestro::Api {

namespace {

// The settings file's record.
struct ApiSettings {
  KESTRO_RECORD(ApiSettings)
  std::string basement;
  // Handed out by Api::package(); SetParameters does not add it to requests.
  std::string package;
  std::int32_t connectTimeoutMs = 5000;
  std::int32_t totalTimeoutMs = 15000;
};

struct ApiState {
  bool loaded = false;
  ApiSettings settings;
  std::string token;
  std::string version =
#ifdef KESTRO_APPLICATION_VERSION
      KESTRO_APPLICATION_VERSION;
#else
      "";
#endif
};

ApiState& State() {
  // All accessors come through here, so the file is read before any setter writes; a later load
  // cannot overwrite an address given to SetBasement.
  auto& state = Runtime::Current().Slot<ApiState>();
  if (!state.loaded) {
    state.loaded = true;  // a missing file leaves the defaults: no address, nothing sent
    if (auto document = Services::ServiceResources::LoadYaml(Api::settingsPath))
      Engine::IO::ReadDocument(*document, ApiSettings::StaticType(), &state.settings);
  }
  return state;
}

// The whole text must be a number in range: "12" passes, while "12a", " 12" and "" fail. On "12a"
// out already holds 12, so use it only after true.
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

KESTRO_TYPE(ApiSettings, "Kestro.Api.Settings", void)
void ApiSettings::Reflect(Engine::TypeBuilder<ApiSettings>& t) {
  t.field("basement", &ApiSettings::basement)
      .field("package", &ApiSettings::package)
      .field("connectTimeoutMs", &ApiSettings::connectTimeoutMs)
      .field("totalTimeoutMs", &ApiSettings::totalTimeoutMs);
}

std::string& Api::token() { return State().token; }
std::string& Api::package() { return State().settings.package; }
std::string& Api::version() { return State().version; }
const std::string& Api::GetBasement() { return State().settings.basement; }
void Api::SetBasement(std::string address) { State().settings.basement = std::move(address); }

Parameters& Api::SetParameters(Parameters& parameters) {
  const Parameters standard{
      {"mode", mode}, {"token", token()}, {"platform", platform}, {"version", version()}, {"less", "true"}};
  for (const auto& [key, value] : standard) {
    // The standard keys are reserved. A caller's "token" throws after "mode" was appended, and a
    // second call on the same list throws at "mode".
    for (const auto& existing : parameters)
      if (existing.first == key) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    parameters.emplace_back(key, value);
  }
  return parameters;
}

Parameters Api::SetParameters() {
  Parameters parameters;
  SetParameters(parameters);
  return parameters;
}

// The list is taken by value, so the caller's own stays unchanged. With base "b/", method "m" and
// a parameter id of 7 the address starts "b/m/?id=7&mode=", the caller's parameters standing
// before the standard ones.
std::string Api::MakeAddress(const std::string& method, Parameters parameters) {
  SetParameters(parameters);
  std::string base = GetBasement();
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string address = base + "/" + method + "/?";
  bool first = true;
  for (const auto& [key, value] : parameters) {
    if (!first) address += '&';
    first = false;
    // Encoded so that an "&" or "=" inside a value cannot split the query.
    address += Engine::Net::PercentEncode(key) + "=" + Engine::Net::PercentEncode(value);
  }
  return address;
}

// There are three outcomes: nullopt for a body that cannot be read, a Response without error for
// success, and a Response with the server's error record.
std::optional<Response> Api::ParseResponse(const std::string& text) {
  Engine::IO::DataDocument document;
  try {
    document = Engine::IO::ParseYaml(text, "response");
  } catch (const Engine::IO::DataError&) {
    return std::nullopt;
  }
  Response response;
  const Engine::IO::DataNode* error = document.root.IsMap() ? document.root.Find("error") : nullptr;
  // A missing or null "error" means success, as does a body whose root is not a map.
  if (!error || error->IsNull()) return response;
  if (!error->IsMap()) return std::nullopt;
  Error record;
  // Code and message are both optional; an absent one keeps the record's default, but one of the
  // wrong form, such as the code "12x", makes the whole answer unreadable.
  if (const auto* code = error->Find("code"); code && !code->IsNull()) {
    if (!code->IsScalar() || !ParseInt(code->text, record.code)) return std::nullopt;
  }
  if (const auto* message = error->Find("message"); message && !message->IsNull()) {
    if (!message->IsScalar()) return std::nullopt;
    record.message = message->text;
  }
  response.error = std::move(record);
  return response;
}

Services::Pending<std::string> Api::Request(const std::string& method, Parameters parameters) {
  ApiState& state = State();
  if (state.settings.basement.empty())
    return Services::Pending<std::string>::Failed(std::make_exception_ptr(ConnectionException(
        "The API address is not set (\"basement\" in " + std::string(settingsPath) + "); nothing was sent.")));
  // A reserved key among the parameters throws straight out of Request, not through the Pending.
  const std::string address = MakeAddress(method, std::move(parameters));
  Services::Pending<std::string> result;
  auto& client = Engine::Net::HttpClient::Of(Runtime::Current().world());
  client.SetOptions({state.settings.connectTimeoutMs, state.settings.totalTimeoutMs});
  // The callback holds its own copy of the Pending, as this function has returned by the time a
  // later answer arrives.
  client.Get(address, [result, address](const Engine::Net::HttpResponse& answer) {
    // Checked first, as without a completed exchange there is no body to judge.
    if (!answer.ok) {
      result.Fail(std::make_exception_ptr(ConnectionException("API request failed: " + answer.error)));
      return;
    }
    const std::optional<Response> response = ParseResponse(answer.body);
    if (!response) {
      result.Fail(std::make_exception_ptr(ResponseException(address, answer.body)));
    } else if (response->error) {
      // The error record outranks the HTTP status: a 404 with a record fails with the server's
      // message, a 404 without one as a ResponseException.
      result.Fail(std::make_exception_ptr(RequestException(response->error->message)));
    } else if (answer.status >= 400) {
      // An HTTP error without an error record is no answer to hand on as a success.
      result.Fail(std::make_exception_ptr(ResponseException(address, answer.body)));
    } else {
      result.Resolve(answer.body);
    }
  });
  return result;
}

// Get, Create and Update all go through Request and leave as HTTP GET; only the method name in the
// address tells the server what is wanted.
Services::Pending<std::string> Api::Get(const std::string& method, Parameters parameters) {
  return Request(method, std::move(parameters));
}
Services::Pending<std::string> Api::Create(const std::string& method, Parameters parameters) {
  return Request(method, std::move(parameters));
}
Services::Pending<std::string> Api::Update(const std::string& method, Parameters parameters) {
  return Request(method, std::move(parameters));
}

// The value stays in the shared token for the life of this object.
Token::Token(std::string value) { Api::token() = std::move(value); }
// The token is emptied, not set back to an earlier value, so Token objects should not overlap.
// Without a runtime there is no slot left to clear.
Token::~Token() {
  if (Runtime::TryCurrent()) Api::token().clear();
}

}  // namespace Kestro::Api
