// Work done by several processes at once, for what must hold between programs that share files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lum::test {

// Runs work(0) to work(count - 1), each in a process forked from this one, all let go at the same moment.
// Answers how many answered false, threw, died or could not be started. A child leaves by _exit, so nothing
// of the test program runs twice; it must keep its findings to its answer.
int FailuresInProcesses(int count, const std::function<bool(int)>& work);

// The id of a process that has run and stopped, and that no other has taken yet.
int StoppedProcess();

// The name under which a process writes the new version of a file: `stem`.<process>.<count>, in hexadecimal.
std::string TemporaryName(std::string_view stem, int process, unsigned count = 0);

}  // namespace lum::test
