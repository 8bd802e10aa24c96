#include <gtest/gtest.h>

#include "model/TextUtil.h"
#include "widgets/Utf16.h"

namespace hl {
namespace {

TEST(Utf16, FsPathGivesBackTheBytesOfAStoredPath) {
    // A recent file reaches the window code as text and must open the very file it names.
    for (const std::string& bytes : {std::string("/home/j\xC3\xBCrgen/notes.hlx"),
                                     std::string("/tmp/caf\xE9.hlx"), std::string("/tmp/\xFF\xFE/x.hlx")}) {
        const QString shown = FromU16(PathToText(bytes));
        EXPECT_EQ(ToFsPath(shown).native(), bytes);
    }
    EXPECT_EQ(ToFsPath(QStringLiteral("/home/j\u00fcrgen")).native(), "/home/j\xC3\xBCrgen");
}

} // namespace
} // namespace hl
