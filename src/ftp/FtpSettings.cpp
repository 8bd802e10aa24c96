/*
 * Builds an Account from the settings store: text settings are converted to UTF-8, and flags read
 * as true when nonzero. The password and both timeouts keep the Account defaults.
 */
#include "ftp/FtpSettings.h"

#include "model/TextUtil.h"

namespace hl::ftp {

Account ReadAccount(SettingsStore& store) {
    Account account;
    account.host = ToUtf8(Read(store, settings::FTPHost));
    account.port = static_cast<int>(Read(store, settings::FTPPort));
    account.login = ToUtf8(Read(store, settings::FTPLogin));
    account.anonymous = Read(store, settings::FTPAnonymous) != 0;
    account.passive = Read(store, settings::FTPPassiveMode) != 0;
    account.folder = ToUtf8(Read(store, settings::FTPDirectory));
    account.requireTls = Read(store, settings::FTPRequireTls) != 0;
    account.pinnedKey = ToUtf8(Read(store, settings::FTPPinnedKey));
    return account;
}

} // namespace hl::ftp
