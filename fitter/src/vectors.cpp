/*
 * Reads a table of test vectors into strings of one character a pin, and checks such strings
 * against a simulated device. For each vector the checker first tests that every character suits
 * its pin, then runs the whole vector through the simulator and compares the resulting levels with
 * the expected ones. Any failure throws a Refusal, so the first one ends the work.
 */
#include "vectors.h"

#include <cstring>
#include <sstream>

#include "names.h"
#include "files.h"
#include "refusal.h"
#include "simulate.h"

namespace galfit {

namespace {

// Must list the same characters as kCharacters: one missing there would pass the reader and then
// be treated as X.
constexpr const char* kVectorCharacters = "01HLXZCKN";

// What each character does to a pin, and what it expects of it.
struct VectorCharacter {
  char c;
  Stimulus stimulus;
  bool expects;  // checks the pin's level
  Level level;   // the level expected
  bool drives;   // drives the pin from outside
};
// The level counts only where expects is true. The order matters too, since character falls back
// on index 7, the X entry.
constexpr VectorCharacter kCharacters[] = {
    {'0', Stimulus::Low, false, Level::Low, true},
    {'1', Stimulus::High, false, Level::High, true},
    {'C', Stimulus::PulseHigh, false, Level::Low, true},
    {'K', Stimulus::PulseLow, false, Level::High, true},
    {'H', Stimulus::None, true, Level::High, false},
    {'L', Stimulus::None, true, Level::Low, false},
    {'Z', Stimulus::None, true, Level::Float, false},
    {'X', Stimulus::None, false, Level::Unknown, false},
    {'N', Stimulus::None, false, Level::Unknown, false},
};

const VectorCharacter& character(char c) {
  for (const VectorCharacter& v : kCharacters) {
    if (v.c == c) return v;
  }
  return kCharacters[7];  // read_vector_table lets no other through
}

const char* level_text(Level l) {
  switch (l) {
    case Level::Low: return "L";
    case Level::High: return "H";
    case Level::Unknown: return "an unknown level";
    case Level::Float: return "Z";
  }
  return "?";
}

class VectorChecker {
 public:
  VectorChecker(const DeviceConfig& config, const DesignNotes& notes)
      : config_(config),
        device_(config.layout()),
        names_(pin_names(config, notes)),
        simulator_(config) {}

  // Vectors are numbered from 1 and share one simulator, so each starts from the flip-flops and
  // clock level the one before it left.
  void check(const std::vector<std::string>& vectors) {
    for (std::size_t v = 0; v < vectors.size(); ++v) check_vector(v + 1, vectors[v]);
  }

 private:
  std::string pin_text(int pin) const {
    const std::string& name = names_.name[static_cast<std::size_t>(pin)];
    return "pin " + std::to_string(pin) + (name.empty() ? "" : " (" + name + ")");
  }

  [[noreturn]] void refuse(std::size_t number, int pin, const std::string& why) const {
    throw Refusal("vector " + std::to_string(number) + ", " + pin_text(pin) + ": " + why);
  }

  // Judges a character by the pin's role alone, before any simulation. Only a pin its OLMC drives
  // can be expected to have a level, so H on a plain input is refused. An output with a
  // conditional enable may also be driven, because it can be off in that vector; one that is
  // always enabled may not.
  void check_character(std::size_t number, int pin, char c) const {
    bool power = pin == device_.ground_pin || pin == device_.power_pin;
    const VectorCharacter& v = character(c);
    if (power) {
      if (c != 'N' && c != 'X')
        refuse(number, pin, "a power pin takes N, not " + std::string(1, c));
      return;
    }
    int olmc = olmc_of_pin(device_, pin);
    bool output = olmc >= 0 && olmc_drives(config_, olmc);
    bool always = output && config_.olmcs[static_cast<std::size_t>(olmc)].enable == Enable::Always;
    if (!output && v.expects)
      refuse(number, pin, "an input of this map cannot be expected " + std::string(1, c));
    if (always && v.drives)
      refuse(number, pin,
             "the device always drives this pin: it cannot be driven with " + std::string(1, c));
  }

  // The vector needs at least as many characters as the device has pins, which read_vector_table
  // ensures when given the same pin count. Pin 1 is character 0, while stimuli and levels are
  // indexed by pin number.
  void check_vector(std::size_t number, const std::string& vector) {
    std::vector<Stimulus> stimuli(static_cast<std::size_t>(device_.pins + 1), Stimulus::None);
    for (int pin = 1; pin <= device_.pins; ++pin) {
      char c = vector[static_cast<std::size_t>(pin - 1)];
      check_character(number, pin, c);
      stimuli[static_cast<std::size_t>(pin)] = character(c).stimulus;
    }
    std::vector<Level> levels = simulator_.apply(stimuli);
    for (int pin = 1; pin <= device_.pins; ++pin) {
      const VectorCharacter& v = character(vector[static_cast<std::size_t>(pin - 1)]);
      Level got = levels[static_cast<std::size_t>(pin)];
      // The match must be exact: an unknown level fails H, L and Z alike. An output that is not
      // enabled and has Z in the vector stays Float and so passes.
      if (v.expects && got != v.level)
        refuse(
            number, pin,
            std::string("the fuse map gives ") + level_text(got) + ", the vector expects " + v.c);
    }
  }

  const DeviceConfig& config_;
  const DeviceLayout& device_;
  PinNames names_;
  DeviceSimulator simulator_;
};

}  // namespace

std::vector<std::string> read_vector_table(const std::string& text, const std::string& path,
                                           int pins) {
  std::vector<std::string> vectors;
  std::vector<std::string> lines = uncommented_lines(text);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string& line = lines[at];
    // Counts the skipped empty lines too, so it can differ from the vector number that
    // check_vectors reports.
    int number = static_cast<int>(at) + 1;
    std::string vector;
    for (char c : line) {
      if (c == ' ' || c == '\t' || c == '\r') continue;
      // strchr also finds the string's terminating null, so a null character in the text needs its
      // own test.
      if (!std::strchr(kVectorCharacters, c) || c == '\0')
        throw Refusal("the vector table " + path + " line " + std::to_string(number) + " has '" +
                      std::string(1, c) + "'; a vector's characters are 0 1 H L X Z C K N");
      vector += c;
    }
    if (vector.empty()) continue;
    // Blanks are already gone here, so for 20 pins a line needs exactly 20 vector characters,
    // however they are spaced.
    if (static_cast<int>(vector.size()) != pins)
      throw Refusal("the vector table " + path + " line " + std::to_string(number) + " has " +
                    std::to_string(vector.size()) + " pins; the device has " +
                    std::to_string(pins));
    vectors.push_back(vector);
  }
  return vectors;
}

// Each call builds a new checker, so the flip-flops start low again and nothing carries over from
// an earlier call.
void check_vectors(const DeviceConfig& config, const DesignNotes& notes,
                   const std::vector<std::string>& vectors) {
  VectorChecker(config, notes).check(vectors);
}

}  // namespace galfit
