// Placing a plan's signals and output cells on pins: the pin file's
// choices first, then the rest by bipartite matching, each in its order of
// preference (big functions to the OLMCs with most rows).
#pragma once

#include "design.h"
#include "fit.h"
#include "fit_plan.h"

namespace galfit {

// Checks the pin file's lines that hold whatever the mode, and drops
// those marked -nowarn that name no port bit.
void check_pin_file(const Design& design, FitOptions& options);

// Places every input and output: the pin file's choices, then the rest.
// Throws Refusal, one line, when they do not all fit.
void place_pins(const Design& design, const FitOptions& options, Plan& plan);

}  // namespace galfit
