#pragma once

#include <QString>

namespace hl::test {

// The temporary home of this test run; HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point below it.
QString TestHome();
// A fresh empty folder below the test home.
QString FreshDir(const QString& name);

} // namespace hl::test
