#pragma once
// How many times the replaced global operator new (bench/events.cpp) has run in this process.
// Benchmarks read it before and after their loop to report allocations per iteration.
namespace KestroBench {
long AllocationCount();
}  // namespace KestroBench
