// Work done by several processes at once, for what must hold between programs that share files.
#pragma once

#include <functional>

namespace lum::test {

// Runs work(0) to work(count - 1), each in a process forked from this one, all let go at the same moment.
// Answers how many answered false, threw, died or could not be started. A child leaves by _exit, so nothing
// of the test program runs twice; it must keep its findings to its answer.
int FailuresInProcesses(int count, const std::function<bool(int)>& work);

}  // namespace lum::test
