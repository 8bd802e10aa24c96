#include "model/FindMatch.h"

#include "model/TextUtil.h"

namespace hl {

namespace {
bool IsDelimiter(char16_t c) {
    return IsPunct(c) || IsSpace(c);
}
} // namespace

bool TextMatches(std::u16string_view candidate, std::u16string_view what, bool matchCase, bool wholeWord) {
    if (what.empty())
        return false;
    std::u16string lowerCandidate;
    std::u16string lowerWhat;
    if (!matchCase) {
        lowerCandidate = ToLower(candidate);
        lowerWhat = ToLower(what);
        candidate = lowerCandidate;
        what = lowerWhat;
    }
    std::size_t pos = candidate.find(what);
    while (pos != std::u16string_view::npos) {
        if (!wholeWord)
            return true;
        const std::size_t end = pos + what.size();
        const bool startOk = pos == 0 || IsDelimiter(candidate[pos - 1]);
        const bool endOk = end == candidate.size() || IsDelimiter(candidate[end]);
        if (startOk && endOk)
            return true;
        // Occurrences starting inside this one are not considered.
        pos = candidate.find(what, end);
    }
    return false;
}

bool ItemMatches(const NoteItem& item, const FindOptions& options,
                 const std::function<std::u16string(const std::u16string&)>& plainText) {
    const bool title = options.scope != FindScope::DescriptionOnly;
    const bool body = options.scope != FindScope::TitleOnly;
    if (title && TextMatches(item.Title, options.text, options.matchCase, options.wholeWord))
        return true;
    return body && TextMatches(plainText(item.Text), options.text, options.matchCase, options.wholeWord);
}

} // namespace hl
