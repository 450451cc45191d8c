/*
 * Sends a crash report and reads back the number the server gives it. Create packs the build id,
 * condition and trace into a request and returns a Pending, which its continuation completes later
 * with the parsed id or with a failure. Update passes the answer text on unread.
 */
#include "framework/services/ApiCrashReports.h"

#include <charconv>

#include "engine/io/DataError.h"
#include "engine/io/DataNode.h"
#include "framework/services/ApiErrors.h"
#include "framework/services/Build.h"

namespace Kestro::Api {

Services::Pending<Exceptions::CreateResponse> Exceptions::Create(const std::string& condition,
                                                                 const std::string& stackTrace) {
  using Result = Services::Pending<CreateResponse>;
  Parameters parameters;
  try {
    parameters = {{"build", std::to_string(Services::Build::GetInfo().id)}, {"condition", condition}, {"trace", stackTrace}};
  } catch (...) {
    // A missing build record makes GetInfo throw; the exception travels inside the result, so
    // callers handle it like a failed request.
    return Result::Failed(std::current_exception());
  }
  // Built before the parameters are moved into the request, and used only to describe an
  // unreadable answer. Without a base address it stays empty.
  const std::string address = Api::GetBasement().empty() ? std::string() : Api::MakeAddress(Methods::create, parameters);
  Result result;
  Api::Request(Methods::create, std::move(parameters)).Then([result, address](const Services::Pending<std::string>& answer) {
    if (answer.IsFailed()) {
      result.Fail(answer.Error());
      return;
    }
    const std::string& text = answer.Value();
    try {
      const Engine::IO::DataDocument document = Engine::IO::ParseJson(text, "response");
      const Engine::IO::DataNode* id = document.root.IsMap() ? document.root.Find("id") : nullptr;
      CreateResponse response;
      if (id && !id->IsNull()) {
        const char* end = id->text.data() + id->text.size();
        // The whole text must parse as an int: "12x" stops at the x, before end, and is refused.
        // An absent or null id never gets here and leaves 0.
        auto [ptr, ec] = std::from_chars(id->text.data(), end, response.id);
        if (!id->IsScalar() || ec != std::errc() || ptr != end) throw Engine::IO::DataError("response", id->line, "id", "expected a whole number");
      }
      result.Resolve(response);
    } catch (const Engine::IO::DataError&) {
      result.Fail(std::make_exception_ptr(ResponseException(address, text)));
    }
  });
  return result;
}

Services::Pending<std::string> Exceptions::Update(int id, const std::string& comment) {
  return Api::Request(Methods::update, {{"id", std::to_string(id)}, {"comment", comment}});
}

}  // namespace Kestro::Api
