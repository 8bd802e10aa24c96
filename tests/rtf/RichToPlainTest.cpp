/*
 * Checks how RTF bodies are told apart from plain ones, and that RichToPlain gives the visible
 * text of an RTF body while returning any other body unchanged.
 */
#include <gtest/gtest.h>

#include "rtf/RichToPlain.h"

namespace {

TEST(IsRtfText, MarkerWithinTheFirstTenCharacters) {
    const struct {
        std::u16string body;
        bool rtf;
    } cases[] = {
        {u"{\\rtf1 x}", true},
        {u"{\\RTF1 x}", true},
        {u"{\\urtf1 x}", true},
        {u"{\\pwd1 x}", true},
        {u"     {\\rtf1 x}", true},   // five spaces: the marker still ends within ten characters
        {u"      {\\rtf1 x}", false}, // six: it no longer does
        {u"", false},
        {u"plain {\\rtf", false},
        {u"{\\rt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hl::IsRtfText(c.body), c.rtf) << std::string(c.body.begin(), c.body.end());
}

// The six-space body is RTF-looking text that IsRtfText rejects, so it comes back as it was.
TEST(RichToPlain, PlainBodiesComeBackUnchanged) {
    for (const std::u16string body : {u"", u"plain text\r\nwith {braces} and \\par", u"      {\\rtf1 x}"})
        EXPECT_EQ(hl::RichToPlain(body), body);
}

// Each \par becomes a newline except that the last one adds nothing after the final line, and the
// hex escape comes out as the accented letter shown.
TEST(RichToPlain, RtfBodiesGiveTheirVisibleText) {
    EXPECT_EQ(hl::RichToPlain(u"{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 caf\\'e9\\par line 2\\par}"),
              u"café\nline 2");
}

} // namespace
