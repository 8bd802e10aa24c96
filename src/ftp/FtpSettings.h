#pragma once

#include "ftp/FtpClient.h"
#include "model/Settings.h"

namespace hl::ftp {

// The account as the settings store holds it. The password is not there: the caller adds it
// from the secret store.
Account ReadAccount(SettingsStore& store);

} // namespace hl::ftp
