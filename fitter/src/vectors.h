// Test vectors for a fuse map: a table of them read, checked against the
// device the map makes, and written into a copy of the map as V fields.
//
// The table holds one vector a line, one character a pin in pin order
// (blanks between them are ignored, '#' starts a comment):
//   0 1  drive an input low or high     H L  expect an output high or low
//   C K  pulse low-high-low, high-low-high (pin 1 clocks at the rising edge)
//   Z    expect the pin floating        X    neither driven nor checked
//   N    a power pin, or a pin not tested
#pragma once

#include <string>
#include <vector>

#include "config.h"
#include "notes.h"

namespace galfit {

// Throws Refusal for a line that is no vector of PINS pins.
std::vector<std::string> read_vector_table(const std::string& text, const std::string& path,
                                           int pins);

// Throws Refusal, naming the vector and pin, for a character a pin cannot
// take or an expectation the device does not meet.
void check_vectors(const DeviceConfig& config, const DesignNotes& notes,
                   const std::vector<std::string>& vectors);

}  // namespace galfit
