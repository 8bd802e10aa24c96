/*
 * Backs the settings interface with two in-memory maps keyed by a (section, name) pair, one for
 * text values and one for numbers. A text and a number may sit under the same key without touching
 * each other, and Has reports either. The file also builds the names of the recent-file slots.
 */
#include "model/Settings.h"

namespace hl {

// One character is appended to "File": slot 3 gives "File3", and the slots in use (0 to 6) stay
// single digits.
std::u16string settings::RecentFileName(int slot) {
    return u"File" + std::u16string(1, static_cast<char16_t>(u'0' + slot));
}

std::u16string MemorySettingsStore::ReadText(std::u16string_view section, std::u16string_view name,
                                             std::u16string_view defaultValue) {
    auto it = m_texts.find(Key(section, name));
    return it == m_texts.end() ? std::u16string(defaultValue) : it->second;
}

std::uint32_t MemorySettingsStore::ReadNumber(std::u16string_view section, std::u16string_view name,
                                              std::uint32_t defaultValue) {
    auto it = m_numbers.find(Key(section, name));
    return it == m_numbers.end() ? defaultValue : it->second;
}

void MemorySettingsStore::WriteText(std::u16string_view section, std::u16string_view name,
                                    std::u16string_view value) {
    m_texts[Key(section, name)] = std::u16string(value);
}

void MemorySettingsStore::WriteNumber(std::u16string_view section, std::u16string_view name,
                                      std::uint32_t value) {
    m_numbers[Key(section, name)] = value;
}

bool MemorySettingsStore::Has(std::u16string_view section, std::u16string_view name) const {
    const Key key(section, name);
    return m_texts.count(key) != 0 || m_numbers.count(key) != 0;
}

} // namespace hl
