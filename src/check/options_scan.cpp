#include "check/options_scan.h"

#include <string>

#include "base/bounded_string.h"

namespace druv {

namespace {

// The characters after a line's first '-' that tell whether it starts an
// entry: "-x 1" and "-x -1" have the count or the mark in the third.
constexpr int ENTRY_LOOK_AHEAD = 3;

std::string what_it_runs_into(char c) {
  if (c == '-') return "which looks like the next entry";
  if (c == '=') return "which looks like a description";
  return "which holds a '~'";
}

void check_runaway(const OptionTextRead& read, const TextScan& scan, FileFindings& out) {
  bool entry = is_entry(read);
  std::string name = entry ? "entry" : "description";
  std::string end = entry ? "'.'" : "'!'";
  if (read.ended && !scan.runs_into) return;
  std::string finding = name + " has no " + end;
  if (scan.runs_into) {
    finding +=
        " before " + line_text(read.line + scan.into_lines) + ", " + what_it_runs_into(scan.into);
  }
  finding += read.ended ? ": it runs on to the " + end + " on " + line_text(read.end_line)
                        : ": it runs on to the end of the file";
  out.add(read.line, entry ? FindingKind::ENTRY_RUNS_ON : FindingKind::DESCRIPTION_RUNS_ON,
          finding);
}

// The second load of a section: checks each text as it is read, and keeps

}  // namespace

void TextScan::take(int c) {
  char ch = static_cast<char>(c);
  if (ahead_ > 0) look_ahead(ch);
  if (!runs_into) look_at_line_start(ch);
  // Only the first 79 characters are stored, and only they can mark.
  if (!stray_mark && ch == FILE_SELECTION_MARK && index_ < OPTION_TEXT_SIZE - 1 &&
      index_ != COUNT_POSITION) {
    stray_mark = true;
    stray_lines = newlines_;
  }
  if (ch == '\n') ++newlines_;
  ++index_;
}

void TextScan::look_at_line_start(char c) {
  if (c == '\n') {
    line_start_ = true;
    return;
  }
  if (!line_start_ || c == ' ' || c == '\t' || c == '\r') return;
  line_start_ = false;
  into_lines = newlines_;
  into = c;
  if (c == '=' || c == SECTION_END) runs_into = true;
  if (c == FILE_SELECTION_MARK) ahead_ = 1;
}

// A '-' starts an entry when the next three characters stay on its line and
// the third is a count or the mark.
void TextScan::look_ahead(char c) {
  if (c == '\n') {
    ahead_ = 0;
  } else if (ahead_++ == ENTRY_LOOK_AHEAD) {
    runs_into = is_digit(c) || c == FILE_SELECTION_MARK;
    ahead_ = 0;
  }
}

void SectionCheck::text_read(const OptionTextRead& read) {
  if (is_entry(read) && has_slot(read)) {
    entries_[read.slot] = read;
    if (!stray_mark && scan_.stray_mark) {
      stray_mark = true;
      stray_line = read.line + scan_.stray_lines;
    }
  }
  note_holders(read);
  // What follows another tag inside the section is told of with that section.
  if (read.offset >= own_end_) past_own_end_ = true;
  if (!past_own_end_) check_text(read);
  scan_ = TextScan();
}

// Texts past 79 characters, descriptions without an entry or after another
// one, texts that run on.
void SectionCheck::check_text(const OptionTextRead& read) {
  check_runaway(read, scan_, out_);
  if (is_entry(read) && !has_slot(read)) {
    if (dropped_entries_++ == 0) first_dropped_line_ = read.line;
    return;
  }
  if (has_slot(read) && read.length > OPTION_TEXT_SIZE - 1) {
    out_.add(read.line, FindingKind::TEXT_TOO_LONG,
             std::string(is_entry(read) ? "entry" : "description") + " is " +
                 std::to_string(read.length) + " characters long: DRUV keeps the first 79");
  }
  if (!is_entry(read)) check_description(read);
}

void SectionCheck::check_description(const OptionTextRead& read) {
  if (read.slot < 0) {
    out_.add(read.line, FindingKind::DESCRIPTION_WITHOUT_ENTRY,
             "description before the first entry of " + tag_name(section_.site.letter) +
                 ": DRUV drops it");
  } else if (has_slot(read)) {
    long& earlier = description_line_[read.slot];
    if (earlier != 0) {
      out_.add(read.line, FindingKind::DESCRIPTION_REPLACED,
               "second description for the entry on " + line_text(entry_line(read.slot)) +
                   ": it replaces the one on " + line_text(earlier));
    }
    earlier = read.line;
  }
}

// The tag of another section inside this text: it starts there.
void SectionCheck::note_holders(const OptionTextRead& read) {
  for (TagHolder& holder : section_.holders) {
    long tag = holder.site->tag.offset;
    if (tag > read.offset && tag < read.end_offset) {
      holder.found = true;
      holder.in_entry = is_entry(read);
      holder.line = read.line;
    }
  }
}

void SectionCheck::check_dropped_entries() {
  if (dropped_entries_ == 0) return;
  out_.add(first_dropped_line_, FindingKind::TOO_MANY_ENTRIES,
           "entry 21 of " + tag_name(section_.site.letter) + ": DRUV has room for 20 and drops " +
               (dropped_entries_ == 1
                    ? std::string("it")
                    : "it and the " + std::to_string(dropped_entries_ - 1) + " after it"));
}

}  // namespace druv
