/*
 * Creates the temporary folders, points ServiceResources at them and offers helpers for waiting on
 * a Pending and reading its error. Tests write files into the folders and then call the service,
 * which looks below the "assets" and "generated" subfolders.
 */
#pragma once
// A fresh runtime whose service settings come from a temporary asset folder, and a way to run
// frames until an API call has its answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/services/Pending.h"
#include "framework/services/ServiceResources.h"

namespace ServicesTesting {

class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, test name and tag together keep parallel test processes and the two folders of
    // one test apart.
    path_ = std::filesystem::temp_directory_path() /
            ("kestro-services-" + std::to_string(::getpid()) + "-" + (info ? info->name() : "x") + "-" + tag);
    // Clears what an aborted run with the same name may have left behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // the caller reads it.
    std::ofstream(file) << text;
  }

 private:
  std::filesystem::path path_;
};

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    Kestro::Services::ServiceResources::SetRoots({assets.path() / "assets", generated.path() / "generated"});
  }

  // Returns false if the call is still open after 20 seconds, so a hung request fails the test
  // instead of blocking it.
  template <class T>
  bool RunUntilDone(const Kestro::Services::Pending<T>& pending) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pending.IsDone() && std::chrono::steady_clock::now() < deadline) {
      runtime.world().Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pending.IsDone();
  }

  // Rethrows the stored error to check its type: the text comes back only for an E, and the two
  // bracketed strings mark the other outcomes.
  template <class E, class T>
  std::string FailureMessage(const Kestro::Services::Pending<T>& pending) {
    if (!pending.IsFailed()) return "<not failed>";
    try {
      std::rethrow_exception(pending.Error());
    } catch (const E& e) {
      return e.what();
    } catch (...) {
      return "<another kind of error>";
    }
  }

  // Members are destroyed in reverse order, so the runtime goes before the folders it may read
  // from.
  TempFolder assets{"assets"};
  TempFolder generated{"generated"};
  Kestro::Runtime runtime;
};

}  // namespace ServicesTesting
