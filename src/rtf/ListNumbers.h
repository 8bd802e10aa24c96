#pragma once

#include <array>
#include <string>

#include "RtfDocument.h"

namespace hl {

// A list item's number as the list shows it: 3 as "3", "C", "c", "III" or "iii"; empty for bullets.
std::u16string ListNumberText(ListKind kind, int number);

// The label of an item that carries no text of its own: "1.\t", "b.\t", or a bullet and a tab.
std::u16string DefaultListLabel(ListKind kind, int number);

// Numbers list paragraphs in document order: a level counts on while its kind stays the same and
// starts again (at the list's start) after a paragraph outside any list or a change of kind; an
// item restarts every deeper level.
class ListCounter {
public:
    static constexpr int kLevels = 9;

    // The number of the next paragraph with this numbering; a paragraph without a list returns 0.
    int Next(const ListFormat& list);

private:
    std::array<int, kLevels> m_count{};
    std::array<ListKind, kLevels> m_kind{};
};

// Gives every list paragraph without a label of its own the default one.
void LabelLists(RtfDocument& doc);

} // namespace hl
