// druv-check's look at the help file: it finds each command's section with
// the search the help viewer uses and says what H will show.
#ifndef DRUV_CHECK_HELP_CHECK_H_
#define DRUV_CHECK_HELP_CHECK_H_

#include "check/findings.h"

namespace druv {

// Checks "$druvhlp.txt" as the file system in use opens it.
void check_help_file(FileFindings& out);

}  // namespace druv

#endif  // DRUV_CHECK_HELP_CHECK_H_
