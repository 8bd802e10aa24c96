/*
 * Turns list numbers into label text and numbers the paragraphs of a parsed RTF document.
 * LabelLists walks the paragraphs in order and feeds each list format to a single ListCounter.
 * Every paragraph advances or resets the counter, including those that keep their own label. Only
 * list paragraphs with an empty listText receive the default label.
 */
#include "ListNumbers.h"

#include <algorithm>

namespace hl {

namespace {

std::u16string Letters(int n, char16_t a) {
    // 1 is "a", 26 "z", 27 "aa", as word processors count.
    std::u16string out;
    while (n > 0) {
        // Decrementing first gives base 26 with no zero digit. Example: 28 becomes 27, the digit
        // 27%26=1 gives b, and n becomes 1. Then 0 gives a, so the result is "ab".
        --n;
        out.insert(out.begin(), static_cast<char16_t>(a + n % 26));
        n /= 26;
    }
    return out;
}

std::u16string Roman(int n, bool upper) {
    static constexpr std::pair<int, const char*> kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::u16string out;
    // Numbers above 3999 print as 3999. Zero gives an empty string.
    n = std::min(n, 3999);
    for (const auto& [value, text] : kDigits)
        for (; n >= value; n -= value)
            for (const char* c = text; *c; ++c)
                out.push_back(static_cast<char16_t>(upper ? *c - 'a' + 'A' : *c));
    return out;
}

} // namespace

std::u16string ListNumberText(ListKind kind, int number) {
    // Negative numbers count as 0, which shows as "0" in decimal and empty in the letter and roman
    // forms.
    number = std::max(number, 0);
    switch (kind) {
    case ListKind::Decimal: {
        const std::string s = std::to_string(number);
        return std::u16string(s.begin(), s.end());
    }
    case ListKind::UpperLetter:
        return Letters(number, u'A');
    case ListKind::LowerLetter:
        return Letters(number, u'a');
    case ListKind::UpperRoman:
        return Roman(number, true);
    case ListKind::LowerRoman:
        return Roman(number, false);
    case ListKind::Bullet:
    case ListKind::None:
        break;
    }
    return {};
}

std::u16string DefaultListLabel(ListKind kind, int number) {
    if (kind == ListKind::None)
        return {};
    if (kind == ListKind::Bullet)
        return u"\u2022\t";
    return ListNumberText(kind, number) + u".\t";
}

int ListCounter::Next(const ListFormat& list) {
    if (list.kind == ListKind::None) {
        m_count.fill(0);
        return 0;
    }
    // An out-of-range level is clamped into 1..9 and shares the nearest slot.
    const auto level = static_cast<std::size_t>(std::clamp(list.level, 1, kLevels) - 1);
    if (m_count[level] == 0 || m_kind[level] != list.kind)
        m_count[level] = list.start;
    else
        ++m_count[level];
    m_kind[level] = list.kind;
    // Every deeper level is reset, so its next item starts again at the list's start.
    std::fill(m_count.begin() + static_cast<std::ptrdiff_t>(level) + 1, m_count.end(), 0);
    return m_count[level];
}

void LabelLists(RtfDocument& doc) {
    ListCounter counter;
    for (Paragraph& p : doc.paragraphs) {
        const int n = counter.Next(p.list);
        if (p.list.kind != ListKind::None && p.listText.empty())
            p.listText = DefaultListLabel(p.list.kind, n);
    }
}

} // namespace hl
