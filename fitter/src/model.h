// A Verilog model of a fuse map that behaves as the device: the AND
// array, each OLMC's polarity, register, feedback and output enable, the
// shared AR and SP rows, every flip-flop cleared at power-up (a PAL's
// undefined), one clock on pin 1.  Its ports are the design's (from the name notes), or pN for
// every pin but power without them.  By pin, the ports are pN whatever the notes say, every pin
// that a device of the same socket can drive an inout, so that the models of two maps for one
// socket (a GAL20V8's and a GAL22V10's, say) have the same ports, pin for pin.
#pragma once

#include <string>

#include "config.h"
#include "notes.h"

namespace galfit {

enum class PortNames { Design, ByPin };

std::string model_text(const DeviceConfig& config, const DesignNotes& notes,
                       const std::string& source, const std::string& tool,
                       PortNames names = PortNames::Design);

}  // namespace galfit
