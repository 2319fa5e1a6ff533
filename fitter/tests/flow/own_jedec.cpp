/*
 * Writes a fuse map as JEDEC text and reads such text back, adding up the fuse and file checksums
 * itself both ways. The reader stores each written sum beside the counted one without comparing
 * them, which leaves the verdict to the caller. read_own_notes then takes the N fields the reader
 * gathered and sorts them into module, port, pin and register names.
 */
#include "own_jedec.h"

#include <cstdio>
#include <sstream>

namespace galfit_test {

namespace {

// Keeps the low 16 bits, as both sums wrap there: 0x12345 gives "2345".
std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

}  // namespace

// WIDTH must be above zero or the line loop would not advance, and HEADER must hold no asterisk,
// which would end its field early.
std::string write_own_jedec(const std::vector<int>& fuses, const std::string& header, int pins,
                            int width, bool security) {
  std::string text = "\x02\r\n" + header + "\r\n*QP" + std::to_string(pins) + "*\r\nQF" +
                     std::to_string(fuses.size()) + "*\r\nG" + (security ? "1" : "0") +
                     "*\r\nF0*\r\n";
  for (std::size_t first = 0; first < fuses.size(); first += static_cast<std::size_t>(width)) {
    text += "L" + std::to_string(first) + " ";
    for (std::size_t i = first; i < first + static_cast<std::size_t>(width) && i < fuses.size();
         ++i)
      text += fuses[i] ? '1' : '0';
    text += "*\r\n";
  }
  unsigned fuse_sum = 0;
  // Fuse n is bit n % 8 of byte n / 8, so a 1 in fuse 9 adds 2. Missing bits of the last byte
  // count as 0.
  for (std::size_t byte = 0; byte * 8 < fuses.size(); ++byte) {
    unsigned value = 0;
    for (std::size_t bit = 0; bit < 8 && byte * 8 + bit < fuses.size(); ++bit)
      value |= static_cast<unsigned>(fuses[byte * 8 + bit]) << bit;
    fuse_sum += value;
  }
  text += "C" + hex(fuse_sum) + "*\r\n\x03";
  // At this point the text runs exactly from STX to ETX, the span the file sum covers, so the C
  // field must already be in it.
  unsigned file_sum = 0;
  for (char c : text) file_sum += static_cast<unsigned char>(c);
  return text + hex(file_sum) + "\r\n";
}

// Text without an STX or an ETX gives an empty result, with fuse_count 0 and vector_count -1.
OwnJedec read_own_jedec(const std::string& text) {
  OwnJedec j;
  std::size_t stx = text.find('\x02');
  std::size_t etx = text.find('\x03');
  if (stx == std::string::npos || etx == std::string::npos) return j;
  unsigned file_sum = 0;
  for (std::size_t i = stx; i <= etx; ++i) file_sum += static_cast<unsigned char>(text[i]);
  j.counted_file_sum = hex(file_sum);
  j.written_file_sum = text.substr(etx + 1, 4);

  std::string body = text.substr(stx + 1, etx - stx - 1);
  std::vector<std::string> fields;
  std::istringstream split(body);
  for (std::string field; std::getline(split, field, '*');) fields.push_back(field);
  // Otherwise a header starting with C, N or L would be read as that kind of field.
  fields.erase(fields.begin());  // the header
  // Held back until every field is read, because the fuse array is sized from QF.
  std::vector<std::pair<int, std::string>> runs;
  for (std::string field : fields) {
    std::size_t start = field.find_first_not_of(" \r\n\t");
    if (start == std::string::npos) continue;
    field = field.substr(start);
    char kind = field[0];
    if (kind == 'N') j.notes.push_back(field.substr(field.find_first_not_of(' ', 1)));
    if (field.rfind("QF", 0) == 0) j.fuse_count = std::stoi(field.substr(2));
    if (field.rfind("QV", 0) == 0) j.vector_count = std::stoi(field.substr(2));
    if (kind == 'C') j.written_fuse_sum = field.substr(1, 4);
    if (kind == 'V') j.vectors.push_back(field.substr(field.find(' ') + 1));
    if (kind == 'L') {
      std::istringstream in(field.substr(1));
      int first = 0;
      in >> first;
      std::string states, piece;
      while (in >> piece) states += piece;
      runs.emplace_back(first, states);
    }
  }
  j.fuses.assign(static_cast<std::size_t>(j.fuse_count), 0);
  for (const auto& [first, states] : runs) {
    // "L32 0110" sets fuses 33 and 34. Fuses no run covers stay 0, and a run past the QF count
    // throws std::out_of_range.
    for (std::size_t i = 0; i < states.size(); ++i) j.fuses.at(first + i) = states[i] == '1';
  }
  unsigned fuse_sum = 0;
  for (std::size_t byte = 0; byte * 8 < j.fuses.size(); ++byte) {
    unsigned value = 0;
    for (int bit = 0; bit < 8 && byte * 8 + bit < j.fuses.size(); ++bit)
      value |= static_cast<unsigned>(j.fuses[byte * 8 + bit]) << bit;
    fuse_sum += value;
  }
  j.counted_fuse_sum = hex(fuse_sum);
  return j;
}

OwnNotes read_own_notes(const std::vector<std::string>& notes) {
  OwnNotes n;
  for (const std::string& note : notes) {
    std::istringstream in(note);
    std::string kind;
    in >> kind;
    if (kind == "MODULE") in >> n.module;
    if (kind == "PORT") {
      std::string rest;
      std::getline(in, rest);
      // Drops the space left after PORT: "PORT input [3:0] a" stores "input [3:0] a" and the name
      // "a".
      rest = rest.substr(1);
      n.ports.push_back(rest);
      n.port_names.push_back(rest.substr(rest.rfind(' ') + 1));
    }
    if (kind == "PIN") {
      int pin = 0;
      std::string name;
      in >> pin >> name;
      // A name in parentheses is no port bit, so the pin gets no entry and the converter treats it
      // as unnamed.
      if (name[0] != '(') n.pin_bits[pin] = name;
    }
    if (kind == "REGISTER") {
      OwnNotes::Reg r;
      std::string on, pin_word, word;
      in >> r.name >> on >> pin_word >> r.pin >> word;
      // INVERTED is optional. When it is there, one more word must be read before the start value.
      r.inverted = word == "INVERTED";
      if (r.inverted) in >> word;
      in >> r.start;
      n.registers.push_back(r);
    }
  }
  return n;
}

}  // namespace galfit_test
