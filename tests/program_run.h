// A run of DRUV's code that may end the program, as a test or a fuzz target
// makes one: the code runs on a stack of its own, and ending the program
// leaves that stack as exit(3) leaves a process, nothing on it destroyed
// and no exception thrown (DRUV's code is built without exceptions).  It
// needs no test framework.
#ifndef DRUV_TESTS_PROGRAM_RUN_H_
#define DRUV_TESTS_PROGRAM_RUN_H_

#include <functional>

namespace druv {

// Runs BODY until it returns or ends the program: the status it ended
// with, or -1 when it returned.  One run at a time.
int run_program(const std::function<void()>& body);

// Ends the run in progress with STATUS; aborts when there is none.
[[noreturn]] void end_program_run(int status);

}  // namespace druv

#endif  // DRUV_TESTS_PROGRAM_RUN_H_
