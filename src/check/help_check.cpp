/*
 * Reads the help file the way the H command does, once for each letter of HELP_LETTERS, and
 * reports what each section will show. read_section() records where a section starts and ends,
 * check_section_places() compares these places with each other, and check_tags() gets them
 * together with the file's text. The findings come out sorted by line.
 */
#include "check/help_check.h"

#include <memory>
#include <string>
#include <vector>

#include "check/tag_checks.h"
#include "menu/help_viewer.h"
#include "platform/text_file.h"

namespace druv {

namespace {

constexpr TagTerms HELP_TERMS{"tag", HELP_LETTERS, "prints \"No help message for this command\""};

// The help file read afresh, as each H command reads it.
struct HelpText : TextFile {
  HelpText() : TextFile(HELP_FILE_NAME, FileRule::REGULAR_ONLY) {}
};

struct HelpSection {
  SectionSite site;
  long newlines = 0;  // the help viewer pauses after every 20
};

// Finds the section of LETTER and reads its text up to its '~' or the end
// of the file, piece by piece as the help viewer pages it.
HelpSection read_section(int letter) {
  // The site's tag is filled only for a found section, and its last_word only for a missing one.
  HelpSection section;
  section.site.letter = letter;
  HelpText help;
  TagRecorder recorder;
  if (!find_section_tag(help.text(), letter, &recorder)) {
    section.site.last_word = recorder.last_word;
    return section;
  }
  section.site.found = true;
  // The search stops at the tag, so the last word recorded is the tag itself.
  section.site.tag = recorder.last_word;
  SectionText text;
  for (text = read_section_text(help.text()); !ends_section(text);
       text = read_section_text(help.text())) {
    if (ends_line(text)) ++section.newlines;
  }
  section.site.at_tilde = text.c == SECTION_END;
  section.site.end_line = help.text().line_number();
  // The '~' has been read by now, so one is taken off to get its own offset; at the end of the
  // file there is no such mark to step back over.
  section.site.end_offset = section.site.at_tilde ? help.text().offset() - 1 : help.text().offset();
  return section;
}

void note_section(const HelpSection& section, FileFindings& out) {
  const SectionSite& site = section.site;
  // At 20 lines to a page, 19 line ends make 1 page and 20 make 2, since the viewer pauses after
  // the 20th.
  long pages = section.newlines / HELP_PAGE_LINES + 1;
  std::string ending = site.at_tilde ? "ends at the '~' on line " + std::to_string(site.end_line)
                                     : "runs to the end of the file";
  out.add(site.tag.line, FindingKind::SECTION,
          "section " + tag_name(site.letter) + " starts here, " + ending + "; H on " +
              command_name(site.letter) + " shows " + std::to_string(pages) +
              (pages == 1 ? " page" : " pages"));
}

void check_section_places(const std::vector<SectionSite>& sites, FileFindings& out) {
  for (const SectionSite& other : sites) {
    std::vector<const SectionSite*> inside = sections_inside(other, sites);
    if (!other.found) continue;
    if (!other.at_tilde) {
      std::string through = inside.empty() ? "" : ", " + list_sections(inside) + " included";
      out.add(other.tag.line, FindingKind::NO_TILDE,
              tag_name(other.letter) + " has no '~': H on " + command_name(other.letter) +
                  " shows the rest of the file" + through);
      // The one finding already names the sections swallowed, so they get no finding each for this
      // section.
      continue;
    }
    for (const SectionSite* site : inside) {
      // Reported at the inner tag. A tag inside two sections gets a finding for each, as the texts
      // differ.
      out.add(site->tag.line, FindingKind::TAG_IN_TEXT,
              tag_name(site->letter) + " stands inside the text of " + tag_name(other.letter) +
                  " (line " + std::to_string(other.tag.line) + "): H on " +
                  command_name(site->letter) + " starts here, and H on " +
                  command_name(other.letter) + " shows it as text");
    }
  }
}

}  // namespace

void check_help_file(FileFindings& out) {
  HelpText help;
  if (!help.is_open()) {
    out.add(0, FindingKind::NO_FILE,
            std::string("no help file: H asks for a drive and looks for ") + DRIVE_HELP_FILE_NAME +
                " there");
    return;
  }
  std::vector<SectionSite> sites;
  for (const char* letter = HELP_LETTERS; *letter != '\0'; ++letter) {
    HelpSection section = read_section(*letter);
    if (section.site.found) note_section(section, out);
    // Missing sections are stored too, with found left false.
    sites.push_back(section.site);
  }
  // Needs the complete list, because a section can lie inside one whose letter comes later.
  check_section_places(sites, out);
  // read_section() opens the file for itself each time, so this text is still unread here.
  check_tags(help.text(), sites, HELP_TERMS, out);
  out.sort_by_line();
}

}  // namespace druv
