#pragma once
// Times two ways of doing the same work in turns (a, b, then b, a, ...) so that a busy machine
// slows both alike, and reports the medians and their ratio as benchmark counters.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace Bench {

class SideBySide {
 public:
  template <class A, class B>
  void Round(A&& a, B&& b) {
    const bool aFirst = a_.size() % 2 == 0;
    if (aFirst) {
      a_.push_back(Time(a));
      b_.push_back(Time(b));
    } else {
      b_.push_back(Time(b));
      a_.push_back(Time(a));
    }
  }

  // Counters "<a>_us", "<b>_us" (medians, microseconds) and "ratio" (a / b).
  void Report(benchmark::State& state, const std::string& a, const std::string& b) const {
    const double ma = Median(a_), mb = Median(b_);
    state.counters[a + "_us"] = ma;
    state.counters[b + "_us"] = mb;
    state.counters["ratio"] = mb > 0.0 ? ma / mb : 0.0;
  }

 private:
  template <class F>
  static double Time(F& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }

  std::vector<double> a_, b_;
};

}  // namespace Bench
