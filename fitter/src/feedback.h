// Functions too big for their output cell, made through signals that the
// array reads back: the pin of another output of the design, where the
// function is a small one of that output and the inputs, or the pin of a
// node, an output cell the design leaves unused that takes a part of the
// function (and drives its pin).
#pragma once

#include <string>
#include <vector>

#include "fit_plan.h"

namespace galfit {

// Makes the output enable of NEED one product through feedback; false
// when there is no way.
bool enable_through_feedback(Plan& plan, const FitOptions& options, int need);

// Makes each sum of more products than its cell can have through
// feedback, where there is a way; the placer refuses the others.
void sums_through_feedback(Plan& plan, const FitOptions& options);

// What went through feedback, a line a function, once the pins are placed.
std::vector<std::string> through_messages(const Plan& plan);

}  // namespace galfit
