#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace hl {

// The per-user key-value store the core reads and writes. The application provides one on
// QSettings; tests and tools use MemorySettingsStore. Missing values yield the given default;
// failed writes are ignored.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::u16string ReadText(std::u16string_view section, std::u16string_view name,
                                    std::u16string_view defaultValue) = 0;
    virtual std::uint32_t ReadNumber(std::u16string_view section, std::u16string_view name,
                                     std::uint32_t defaultValue) = 0;
    virtual void WriteText(std::u16string_view section, std::u16string_view name,
                           std::u16string_view value) = 0;
    virtual void WriteNumber(std::u16string_view section, std::u16string_view name, std::uint32_t value) = 0;
};

struct TextSetting {
    std::u16string_view section;
    std::u16string_view name;
    std::u16string_view defaultValue;
};

struct NumberSetting {
    std::u16string_view section;
    std::u16string_view name;
    std::uint32_t defaultValue;
};

// Every value the program keeps, with its section, name, type and default.
namespace settings {
inline constexpr std::u16string_view RecentFilesSection = u"RecentFiles";
inline constexpr std::u16string_view SettingsSection = u"Settings";
inline constexpr int RecentFileSlots = 7;

inline constexpr TextSetting StartUpPath{SettingsSection, u"StartUpPath", u""};
inline constexpr TextSetting FTPHost{SettingsSection, u"FTPHost", u""};
inline constexpr NumberSetting FTPPort{SettingsSection, u"FTPPort", 21};
inline constexpr TextSetting FTPLogin{SettingsSection, u"FTPLogin", u""};
// The FTP password is a secret: the FTP layer keeps it in the desktop's secret store, never
// in the settings file. The name is kept so that an old value can be found and moved.
inline constexpr TextSetting FTPPassword{SettingsSection, u"FTPPassword", u""};
inline constexpr NumberSetting FTPAnonymous{SettingsSection, u"FTPAnonymous", 0};
inline constexpr NumberSetting FTPPassiveMode{SettingsSection, u"FTPPassiveMode", 1};
inline constexpr TextSetting FTPDirectory{SettingsSection, u"FTPDirectory", u""};
// FTP over TLS: 1 refuses a server without it; the key a user chose to trust.
inline constexpr NumberSetting FTPRequireTls{SettingsSection, u"FTPRequireTls", 0};
inline constexpr TextSetting FTPPinnedKey{SettingsSection, u"FTPPinnedKey", u""};

// "File0" .. "File6"
std::u16string RecentFileName(int slot);

// The main window's place between runs, and where its tree ends beside the preview. The left
// and top edges may lie left of or above the primary screen, so they are signed numbers kept
// as text; 0 in Width means nothing was saved.
inline constexpr std::u16string_view WindowSection = u"Window";
inline constexpr TextSetting WindowLeft{WindowSection, u"Left", u""};
inline constexpr TextSetting WindowTop{WindowSection, u"Top", u""};
inline constexpr NumberSetting WindowWidth{WindowSection, u"Width", 0};
inline constexpr NumberSetting WindowHeight{WindowSection, u"Height", 0};
inline constexpr NumberSetting WindowMaximized{WindowSection, u"Maximized", 0};
inline constexpr NumberSetting WindowTreeWidth{WindowSection, u"TreeWidth", 0};
} // namespace settings

inline std::u16string Read(SettingsStore& store, const TextSetting& key) {
    return store.ReadText(key.section, key.name, key.defaultValue);
}
inline std::uint32_t Read(SettingsStore& store, const NumberSetting& key) {
    return store.ReadNumber(key.section, key.name, key.defaultValue);
}
inline void Write(SettingsStore& store, const TextSetting& key, std::u16string_view value) {
    store.WriteText(key.section, key.name, value);
}
inline void Write(SettingsStore& store, const NumberSetting& key, std::uint32_t value) {
    store.WriteNumber(key.section, key.name, value);
}

// A store held in memory: for tests and for tools that must not touch the user's settings.
class MemorySettingsStore : public SettingsStore {
public:
    std::u16string ReadText(std::u16string_view section, std::u16string_view name,
                            std::u16string_view defaultValue) override;
    std::uint32_t ReadNumber(std::u16string_view section, std::u16string_view name,
                             std::uint32_t defaultValue) override;
    void WriteText(std::u16string_view section, std::u16string_view name, std::u16string_view value) override;
    void WriteNumber(std::u16string_view section, std::u16string_view name, std::uint32_t value) override;

    bool Has(std::u16string_view section, std::u16string_view name) const;

private:
    using Key = std::pair<std::u16string, std::u16string>;
    std::map<Key, std::u16string> m_texts;
    std::map<Key, std::uint32_t> m_numbers;
};

} // namespace hl
