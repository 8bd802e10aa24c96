/*
 * Finds a search text in a note's title and rendered body under case and whole-word rules.
 * ItemMatches picks the fields from the scope, and FindOccurrence lower-cases both sides when case
 * does not matter. FindOccurrenceSameCase does the search and the word-boundary test, where a
 * boundary is the text's end, punctuation or space.
 */
#include "model/FindMatch.h"

#include "model/TextUtil.h"

namespace hl {

namespace {
bool IsDelimiter(char16_t c) {
    return IsPunct(c) || IsSpace(c);
}
} // namespace

std::size_t FindOccurrenceSameCase(std::u16string_view candidate, std::u16string_view what, bool wholeWord) {
    if (what.empty())
        return std::u16string_view::npos;
    std::size_t pos = candidate.find(what);
    while (pos != std::u16string_view::npos) {
        if (!wholeWord)
            return pos;
        const std::size_t end = pos + what.size();
        // Example: "ab" in "abab ab" is found at 0 and rejected because 'a' follows. It is found
        // at 2 and rejected because 'b' precedes. At 5 a space precedes and the text ends, so 5 is
        // returned.
        const bool startOk = pos == 0 || IsDelimiter(candidate[pos - 1]);
        const bool endOk = end == candidate.size() || IsDelimiter(candidate[end]);
        if (startOk && endOk)
            return pos;
        // Occurrences starting inside this one are not considered.
        pos = candidate.find(what, end);
    }
    return std::u16string_view::npos;
}

std::size_t FindOccurrence(std::u16string_view candidate, std::u16string_view what, bool matchCase,
                           bool wholeWord) {
    if (matchCase)
        return FindOccurrenceSameCase(candidate, what, wholeWord);
    // Lower-casing keeps every position: it maps one code unit to one.
    return FindOccurrenceSameCase(ToLower(candidate), ToLower(what), wholeWord);
}

bool TextMatches(std::u16string_view candidate, std::u16string_view what, bool matchCase, bool wholeWord) {
    return FindOccurrence(candidate, what, matchCase, wholeWord) != std::u16string_view::npos;
}

bool ItemMatches(const NoteItem& item, const FindOptions& options,
                 const std::function<std::u16string(const std::u16string&)>& plainText) {
    const bool title = options.scope != FindScope::DescriptionOnly;
    const bool body = options.scope != FindScope::TitleOnly;
    // The title is tested first, and plainText is called only when the title did not match and the
    // body is in scope.
    if (title && TextMatches(item.Title, options.text, options.matchCase, options.wholeWord))
        return true;
    return body && TextMatches(plainText(item.Text), options.text, options.matchCase, options.wholeWord);
}

} // namespace hl
