/*
 * Finds the section of each tool letter in the options list file, checks it, and leaves the
 * findings sorted by line. Every section is loaded once just to learn where it starts and ends,
 * since checking one section needs the places of all the others. A second load of each found
 * section then checks its texts, the table they fill and the tags that stand within them. The
 * checks of section ends, nested headers and tag words come last and use what both rounds of
 * loading recorded.
 */
#include "check/options_check.h"

#include <string>
#include <vector>

#include "check/option_table_checks.h"
#include "check/options_scan.h"
#include "check/tag_checks.h"
#include "options/options_reader.h"
#include "platform/text_file.h"
#include "state/option_table.h"
#include "tools/tool_table.h"

namespace druv {

namespace {

// The last text follows the command's name in a finding, as in "no #c header: C prints ...", so it
// has to start with a verb.
constexpr TagTerms OPTION_TERMS{"header", TOOL_LETTERS.text,
                                "prints \"Invalid option\", asks \"Specify File: \" and has no "
                                "options to list"};

// The count is of slots filled, not of entries read: with room for 20, a section of 22 entries
// shows 20 here, and check_dropped_entries tells of the other two.
void note_section(const SectionRecord& section, FileFindings& out) {
  const SectionSite& site = section.site;
  std::string ending = site.at_tilde ? "ends at the '~' on " + line_text(site.end_line)
                                     : "runs to the end of the file";
  out.add(site.tag.line, FindingKind::SECTION,
          "section " + tag_name(site.letter) + " starts here: " + std::to_string(section.filled) +
              (section.filled == 1 ? " entry" : " entries") + ", " + ending);
}

// Loads the section of LETTER into TABLE as file selection does, telling
// OBSERVER; gives the result of the load.
OptionsRead load_section(OptionTable& table, int letter, OptionsReadObserver& observer) {
  // One table serves all the loads, so what the letter before left in it is cleared first.
  clear_option_table(table);
  return load_tool_options(table, letter, &observer);
}

// The first load. The recorder sees all that is needed, so the load's own result is dropped. When
// no section is reported, site.found stays false and last_word holds the last word the search
// read. The holders stay empty until check_section fills them.
SectionRecord find_section(OptionTable& table, int letter) {
  SiteRecorder recorder(letter);
  load_section(table, letter, recorder);
  return {recorder.site, recorder.filled, {}};
}

// What the checks of the table need to know of the entries read.
SectionFacts facts_of(const SectionRecord& section, const SectionCheck& texts,
                      const OptionsRead& loaded, long own_end) {
  SectionFacts facts;
  facts.letter = section.site.letter;
  facts.tag_line = section.site.tag.line;
  facts.marked = loaded.marked;
  facts.filled = section.filled;
  for (int slot = 0; slot < section.filled; ++slot) {
    const OptionTextRead& entry = texts.entry(slot);
    facts.entry_line[slot] = entry.line;
    // One place of OPTION_TEXT_SIZE is not for text: an entry of 79 characters is whole, one of 80
    // is cut.
    facts.entry_cut[slot] = entry.length > OPTION_TEXT_SIZE - 1;
    // An entry after another section's tag still fills a slot here, but its count, mark and key
    // are told of with that other section.
    facts.entry_own[slot] = entry.offset < own_end;
  }
  facts.stray_mark = texts.stray_mark;
  facts.stray_line = texts.stray_line;
  return facts;
}

// Where the section's own text ends: at the first other tag inside it, as
// what follows is told of with that tag's section.
long own_end(const SectionSite& site, const std::vector<SectionSite>& sites) {
  // The sites are in the order of the tool letters, not of the file, so the lowest offset has to
  // be looked for: a section ending at 200 with tags at 120 and 80 inside it gives 80.
  long end = site.end_offset;
  for (const SectionSite* inside : sections_inside(site, sites)) {
    if (inside->tag.offset < end) end = inside->tag.offset;
  }
  return end;
}

// Loads the section again and checks it, the table as DRUV has it.
void check_section(OptionTable& table, SectionRecord& section,
                   const std::vector<SectionSite>& sites, FileFindings& out) {
  if (!section.site.found) return;
  for (const SectionSite* inside : sections_inside(section.site, sites)) {
    // The holders must be in place before the load below, as each text read is compared with them.
    // They point into SITES, which must not change size from here on.
    section.holders.push_back({inside});
  }
  note_section(section, out);
  long end_of_own = own_end(section.site, sites);
  SectionCheck texts(section, end_of_own, out);
  OptionsRead loaded = load_section(table, section.site.letter, texts);
  // The number of dropped entries and the slots' lines are known only when the load is over, so
  // this and the table checks follow it.
  texts.check_dropped_entries();
  check_option_table(table, facts_of(section, texts, loaded, end_of_own), out);
}

// A section without '~' reads on through the sections after it.
void check_section_end(const SectionSite& site, const std::vector<SectionSite>& sites,
                       FileFindings& out) {
  if (!site.found || site.at_tilde) return;
  std::vector<const SectionSite*> inside = sections_inside(site, sites);
  std::string through = inside.empty() ? "" : ", through " + list_sections(inside) + ",";
  out.add(site.tag.line, FindingKind::NO_TILDE,
          tag_name(site.letter) + " has no '~': DRUV reads on to the end of the file" + through +
              " and O at the execute prompt lists nothing");
}

// A header that stands in another section is read twice: as the start of
// its own section, and as text of the other.
void check_header_places(const std::vector<SectionRecord>& sections, FileFindings& out) {
  // Relies on holder.found, which check_section sets during the second load, so it runs after all
  // sections are checked. A header inside two sections is told of once for each.
  for (const SectionRecord& other : sections) {
    std::string other_tag = tag_name(other.site.letter);
    for (const TagHolder& holder : other.holders) {
      const SectionSite& site = *holder.site;
      std::string tag = tag_name(site.letter);
      if (holder.found) {
        out.add(site.tag.line, FindingKind::TAG_IN_TEXT,
                tag + " stands inside the " + (holder.in_entry ? "entry" : "description") + " of " +
                    other_tag + " that starts on " + line_text(holder.line) + ": " +
                    command_name(site.letter) + "'s section starts here, in the middle of it");
      } else if (other.site.at_tilde) {
        // Here the tag stands between texts, not in one. When the outer section has no '~',
        // nothing is added, as check_section_end already lists the sections it reads through.
        out.add(site.tag.line, FindingKind::TAG_IN_SECTION,
                tag + " stands inside section " + other_tag + ", which ends on " +
                    line_text(other.site.end_line) + ": the entries up to there belong to both");
      }
    }
  }
}

}  // namespace

void check_options_file(FileFindings& out) {
  TextFile file(OPTIONS_FILE_NAME, FileRule::REGULAR_ONLY);
  if (!file.is_open()) {
    out.add(0, FindingKind::NO_FILE,
            "no options list file: every tool asks \"Specify File: \", and O at the execute "
            "prompt asks for the whole command line");
    return;
  }
  OptionTable table;
  std::vector<SectionRecord> sections;
  std::vector<SectionSite> sites;
  // Both lists are completed before any section is checked: a later push_back could move the sites
  // and leave the holders' pointers dangling.
  for (const char* letter = TOOL_LETTERS.text; *letter != '\0'; ++letter) {
    sections.push_back(find_section(table, *letter));
    sites.push_back(sections.back().site);
  }
  for (SectionRecord& section : sections) check_section(table, section, sites, out);
  for (const SectionSite& site : sites) check_section_end(site, sites, out);
  check_header_places(sections, out);
  check_tags(file.text(), sites, OPTION_TERMS, out);
  // Findings come in check by check, so only a sort at the end brings those of one line together.
  out.sort_by_line();
}

}  // namespace druv
