#include "platform/QtSettingsStore.h"

#include "model/TextUtil.h"

namespace hl {

namespace {

QString Key(std::u16string_view section, std::u16string_view name) {
    return QString::fromStdU16String(std::u16string(section)) + QLatin1Char('/') +
           QString::fromStdU16String(std::u16string(name));
}

bool IsSecret(std::u16string_view section, std::u16string_view name) {
    return section == settings::FTPPassword.section && name == settings::FTPPassword.name;
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QString::fromLatin1(Organisation),
                                             QString::fromLatin1(Application))) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

std::u16string QtSettingsStore::ReadText(std::u16string_view section, std::u16string_view name,
                                         std::u16string_view defaultValue) {
    const QVariant value = m_settings->value(Key(section, name));
    if (!value.isValid())
        return std::u16string(defaultValue);
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return PathToText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    return value.toString().toStdU16String();
}

std::uint32_t QtSettingsStore::ReadNumber(std::u16string_view section, std::u16string_view name,
                                          std::uint32_t defaultValue) {
    const QVariant value = m_settings->value(Key(section, name));
    if (!value.isValid())
        return defaultValue;
    // An INI file holds every value as text; one that is not an unsigned number reads as missing.
    bool ok = false;
    const qulonglong number = value.toString().trimmed().toULongLong(&ok);
    if (!ok || number > 0xFFFFFFFFull)
        return defaultValue;
    return static_cast<std::uint32_t>(number);
}

void QtSettingsStore::WriteText(std::u16string_view section, std::u16string_view name,
                                std::u16string_view value) {
    const QString key = Key(section, name);
    if (IsSecret(section, name)) {
        if (value.empty()) {
            m_settings->remove(key);
            m_settings->sync();
        }
        return;
    }
    // A path that is not valid UTF-8 carries its stray bytes as lone surrogates, which a string
    // in the INI file cannot hold: such a value is kept as its bytes. Every other text stays a
    // readable string.
    if (HasLoneSurrogate(value)) {
        const std::string bytes = TextToPath(value);
        m_settings->setValue(key, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } else {
        m_settings->setValue(key, QString::fromStdU16String(std::u16string(value)));
    }
    m_settings->sync();
}

void QtSettingsStore::WriteNumber(std::u16string_view section, std::u16string_view name,
                                  std::uint32_t value) {
    m_settings->setValue(Key(section, name), static_cast<uint>(value));
    m_settings->sync();
}

} // namespace hl
