#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/NoteItem.h"

namespace hl {

enum class FindScope { TitleOnly = 0, DescriptionOnly = 1, TitleAndDescription = 2 };

struct FindOptions {
    std::u16string text; // already trimmed
    FindScope scope = FindScope::TitleAndDescription;
    bool matchCase = false;
    bool wholeWord = false;
};

// The position of the first occurrence of `what` in `candidate` that counts under the case and
// whole-word rules, or npos.
std::size_t FindOccurrence(std::u16string_view candidate, std::u16string_view what, bool matchCase,
                           bool wholeWord);
// The same search for texts already in one case (callers that keep lower-cased forms).
std::size_t FindOccurrenceSameCase(std::u16string_view candidate, std::u16string_view what, bool wholeWord);

// True when `what` occurs in `candidate` under the options' case and whole-word rules.
bool TextMatches(std::u16string_view candidate, std::u16string_view what, bool matchCase, bool wholeWord);

// Tests an item's title and/or the plain text of its body. plainText renders a body to its
// visible text (plain bodies unchanged); it is only called when the body must be tested.
bool ItemMatches(const NoteItem& item, const FindOptions& options,
                 const std::function<std::u16string(const std::u16string&)>& plainText);

} // namespace hl
