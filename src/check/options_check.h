// druv-check's look at the options list file: it loads each tool's section
// with DRUV's own reader and says what the reader made of it.
#ifndef DRUV_CHECK_OPTIONS_CHECK_H_
#define DRUV_CHECK_OPTIONS_CHECK_H_

#include "check/findings.h"

namespace druv {

// Checks "$druvopt.txt" as the file system in use opens it.
void check_options_file(FileFindings& out);

}  // namespace druv

#endif  // DRUV_CHECK_OPTIONS_CHECK_H_
