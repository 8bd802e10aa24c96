#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "model/Settings.h"

namespace hl {

// The per-user settings store on QSettings: an INI file in the XDG config folder
// ($XDG_CONFIG_HOME/Tarnwicke/Tarnwicke Hushledger.ini), one group per section.
// Texts are stored as strings, numbers as unsigned numbers; a text holding a path that is not
// valid UTF-8 (see PathToText) is stored as the path's bytes.
class QtSettingsStore : public SettingsStore {
public:
    static constexpr const char* Organisation = "Tarnwicke";
    static constexpr const char* Application = "Tarnwicke Hushledger";

    // The user's store in the standard location.
    QtSettingsStore();
    // A store in the given INI file (tools and tests that must not touch the user's settings).
    explicit QtSettingsStore(const QString& iniPath);

    std::u16string ReadText(std::u16string_view section, std::u16string_view name,
                            std::u16string_view defaultValue) override;
    std::uint32_t ReadNumber(std::u16string_view section, std::u16string_view name,
                             std::uint32_t defaultValue) override;
    // The FTP password is a secret and is never written here in the clear: a non-empty value is
    // dropped, an empty one removes what an older version may have left.
    void WriteText(std::u16string_view section, std::u16string_view name, std::u16string_view value) override;
    void WriteNumber(std::u16string_view section, std::u16string_view name, std::uint32_t value) override;

    QString FileName() const { return m_settings->fileName(); }

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace hl
