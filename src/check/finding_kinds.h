// Every kind of finding druv-check reports, with its name in brackets and
// its severity, in one table that both checkers use.  The man page tells
// what each means; a test keeps the two in step.
#ifndef DRUV_CHECK_FINDING_KINDS_H_
#define DRUV_CHECK_FINDING_KINDS_H_

#include <cstddef>

namespace druv {

// Notes say what DRUV makes of a sound file; they are not findings.
enum class Severity { NOTE, WARNING, ERROR };

enum class FindingKind {
  NO_FILE,
  NO_SECTION,
  TAG_LAST_WORD,
  TAG_UPPER_CASE,
  TAG_IN_TEXT,
  TAG_IN_SECTION,
  TAG_UNUSED,
  NO_TILDE,
  ENTRY_RUNS_ON,
  DESCRIPTION_RUNS_ON,
  STRAY_MARK,
  ASKS_NOTHING,
  MARKED_COUNT_ZERO,
  TOO_MANY_ENTRIES,
  TEXT_TOO_LONG,
  DESCRIPTION_WITHOUT_ENTRY,
  DESCRIPTION_REPLACED,
  COUNT_NOT_DIGIT,
  DUPLICATE_KEY,
  EMPTY_ENTRY,
  NO_INPUT_ENTRY,
  NO_OUTPUT_ENTRY,
  UNMARKED_INPUT_ENTRY,
  SECTION,  // the note of -v: where a section is
};

struct FindingKindInfo {
  FindingKind kind;
  const char* name;
  Severity severity;
};

// In the order of FindingKind.  A section without its '~' is an error in
// either file: what follows is read as part of it.
inline constexpr FindingKindInfo FINDING_KINDS[] = {
    {FindingKind::NO_FILE, "no-file", Severity::WARNING},
    {FindingKind::NO_SECTION, "no-section", Severity::WARNING},
    {FindingKind::TAG_LAST_WORD, "tag-last-word", Severity::WARNING},
    {FindingKind::TAG_UPPER_CASE, "tag-upper-case", Severity::WARNING},
    {FindingKind::TAG_IN_TEXT, "tag-in-text", Severity::WARNING},
    {FindingKind::TAG_IN_SECTION, "tag-in-section", Severity::WARNING},
    {FindingKind::TAG_UNUSED, "tag-unused", Severity::WARNING},
    {FindingKind::NO_TILDE, "no-tilde", Severity::ERROR},
    {FindingKind::ENTRY_RUNS_ON, "entry-runs-on", Severity::WARNING},
    {FindingKind::DESCRIPTION_RUNS_ON, "description-runs-on", Severity::WARNING},
    {FindingKind::STRAY_MARK, "stray-mark", Severity::ERROR},
    {FindingKind::ASKS_NOTHING, "asks-nothing", Severity::ERROR},
    {FindingKind::MARKED_COUNT_ZERO, "marked-count-zero", Severity::WARNING},
    {FindingKind::TOO_MANY_ENTRIES, "too-many-entries", Severity::WARNING},
    {FindingKind::TEXT_TOO_LONG, "text-too-long", Severity::WARNING},
    {FindingKind::DESCRIPTION_WITHOUT_ENTRY, "description-without-entry", Severity::WARNING},
    {FindingKind::DESCRIPTION_REPLACED, "description-replaced", Severity::WARNING},
    {FindingKind::COUNT_NOT_DIGIT, "count-not-digit", Severity::WARNING},
    {FindingKind::DUPLICATE_KEY, "duplicate-key", Severity::WARNING},
    {FindingKind::EMPTY_ENTRY, "empty-entry", Severity::WARNING},
    {FindingKind::NO_INPUT_ENTRY, "no-input-entry", Severity::ERROR},
    {FindingKind::NO_OUTPUT_ENTRY, "no-output-entry", Severity::WARNING},
    {FindingKind::UNMARKED_INPUT_ENTRY, "unmarked-input-entry", Severity::ERROR},
    {FindingKind::SECTION, "section", Severity::NOTE},
};
inline constexpr std::size_t FINDING_KIND_COUNT = sizeof FINDING_KINDS / sizeof FINDING_KINDS[0];

constexpr bool kinds_in_order() {
  for (std::size_t i = 0; i < FINDING_KIND_COUNT; ++i) {
    if (static_cast<std::size_t>(FINDING_KINDS[i].kind) != i) return false;
  }
  return true;
}
static_assert(kinds_in_order(), "FINDING_KINDS lists the kinds in the order of FindingKind");

constexpr const FindingKindInfo& info_of(FindingKind kind) {
  return FINDING_KINDS[static_cast<std::size_t>(kind)];
}

}  // namespace druv

#endif  // DRUV_CHECK_FINDING_KINDS_H_
