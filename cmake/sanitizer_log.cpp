// Linked into druv in a DRUV_SANITIZE build.  Every sanitizer report goes
// to a file in DRUV_SANITIZER_LOG_DIR instead of standard error, so a test
// run can tell that a report was made even by a druv whose output and exit
// status a test did not look at.
#ifndef DRUV_SANITIZER_LOG_DIR
#error "DRUV_SANITIZER_LOG_DIR names the directory for the reports"
#endif

#define DRUV_SANITIZER_LOG "log_path=" DRUV_SANITIZER_LOG_DIR "/druv"

extern "C" const char* __asan_default_options() { return DRUV_SANITIZER_LOG ":detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() {
  return DRUV_SANITIZER_LOG ":print_stacktrace=1";
}
