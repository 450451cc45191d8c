#pragma once
// The client of the maker's web API: every call is one HTTP GET to
// <basement>/<method>/?key=value&... (keys and values percent-encoded, in the parameters' order,
// after the five standard ones are added), answered with text that may carry an error record.
// The answer arrives on the main thread in a later frame, through the Pending result.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/Pending.h"

namespace Kestro::Api {

// Parameters in the order they go into the query.
using Parameters = std::vector<std::pair<std::string, std::string>>;

struct Error {
  int code = 0;
  std::string message;
};

struct Response {
  std::optional<Error> error;
};

class Api {
 public:
  static constexpr const char* mode = "production";
  static constexpr const char* platform = "android";
  static constexpr const char* settingsPath = "Settings/api";

  // Values of the running runtime. The base address, package and time-outs come from the
  // settings file on first use; each may be set directly.
  static std::string& token();
  static std::string& package();
  static std::string& version();
  static const std::string& GetBasement();
  static void SetBasement(std::string address);

  // Appends mode, token, platform, version and less to `parameters` (a key already there is an
  // error) and returns it; without a collection, a new one with exactly those five.
  static Parameters& SetParameters(Parameters& parameters);
  static Parameters SetParameters();

  // The full address of a call (the standard parameters included).
  static std::string MakeAddress(const std::string& method, Parameters parameters);

  // The answer text; fails with ConnectionException, ResponseException or RequestException.
  static Services::Pending<std::string> Request(const std::string& method, Parameters parameters = {});
  static Services::Pending<std::string> Get(const std::string& method, Parameters parameters = {});
  static Services::Pending<std::string> Create(const std::string& method, Parameters parameters = {});
  static Services::Pending<std::string> Update(const std::string& method, Parameters parameters = {});

  // Reads an answer: nullopt when it is not readable YAML (or its error record is malformed).
  static std::optional<Response> ParseResponse(const std::string& text);
};

// Sets Api::token for as long as it exists; the token returns to "" when it goes.
class Token {
 public:
  explicit Token(std::string token);
  ~Token();
  Token(const Token&) = delete;
  Token& operator=(const Token&) = delete;
  void Dispose() {}  // the token stays until the scope ends
};

}  // namespace Kestro::Api
