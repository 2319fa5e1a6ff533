// What a fuse map's readers call its pins and its array's columns: the
// design's names from its notes, or pN without them.  Every name is of a
// pin's level as the pin shows it when driven (a buried register's, as
// its pin would show it).
#pragma once

#include <string>
#include <vector>

#include "config.h"
#include "notes.h"

namespace galfit {

struct PinNames {
  std::vector<std::string> name;  // by pin; "" for a pin with nothing on it
  std::vector<bool> port;         // the name is a port bit of the design
  std::vector<bool> flip;         // the name is of the pin level's complement
};

PinNames pin_names(const DeviceConfig& config, const DesignNotes& notes);

// A literal of the array in terms of a pin's level.
struct PinLiteral {
  int pin = 0;
  bool complement = false;
};
PinLiteral literal_of_column(const DeviceConfig& config, int column);

// TEXT (a file's name) fit for one line of a listing or a comment: each
// control character a '?'.
std::string printable(std::string text);

// The literals of ROW, in column order.
std::vector<PinLiteral> literals_of_row(const DeviceConfig& config, Row row);

}  // namespace galfit
