/*
 * Checks the application's icon set: how many pictures there are, which sizes each provides, that
 * each draws something, that no two look alike at 32 px, and how indexes and resource numbers
 * select icons. AllIcons lists every icon under a readable name, and Render rasterises one at
 * ratio 1 into ARGB32 so pixels and raw bytes can be compared. Icon identity is checked through
 * cacheKey, so asking again for an icon must return the same cached object.
 */
#include "widgets/Icons.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

// The name labels scoped traces and failure messages.
struct NamedIcon {
    std::string name;
    QIcon icon;
};

// All 98 pictures: note icons 0-79, folder icons 0-15, the database item and the application.
std::vector<NamedIcon> AllIcons() {
    // Notes come first, then folders, then the database item and the application icon; the counts
    // come from the library's constants, and the first test asserts that they total 98.
    std::vector<NamedIcon> icons;
    for (int i = 0; i < hl::NoteIconCount; ++i)
        icons.push_back({"note " + std::to_string(i), hl::NoteIcon(i)});
    for (int i = 0; i < hl::FolderIconCount; ++i)
        icons.push_back({"folder " + std::to_string(i), hl::FolderIcon(i)});
    icons.push_back({"database", hl::DatabaseIcon()});
    icons.push_back({"application", hl::AppIcon()});
    return icons;
}

QImage Render(const QIcon& icon, int size) {
    // Converted to ARGB32 so alpha can be read uniformly and the byte comparison below compares
    // identical layouts.
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

int VisiblePixels(const QImage& image) {
    int visible = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            visible += qAlpha(image.pixel(x, y)) > 0;
    return visible;
}

TEST(IconsTest, EveryIconHasDrawnImagesAtSmallAndHighDensitySizes) {
    const auto icons = AllIcons();
    ASSERT_EQ(icons.size(), 98u);
    for (const auto& [name, icon] : icons) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        // Own images at 16 and 32 px, not another size scaled, so list rows and the picker stay sharp.
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        // A larger image for screens that draw 32 logical pixels with 64 or more.
        EXPECT_TRUE(sizes.contains(QSize(48, 48)) || sizes.contains(QSize(64, 64)));
        for (int size : {16, 32}) {
            const QImage image = Render(icon, size);
            EXPECT_EQ(image.size(), QSize(size, size));
            // Something must be drawn; a picture that failed to decode comes out fully transparent.
            EXPECT_GT(VisiblePixels(image), size * size / 8) << "at " << size << " px";
        }
        // High-density screens get the pixels the ratio asks for.
        EXPECT_EQ(icon.pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
    }
}

TEST(IconsTest, IconsArePairwiseDistinctAt32Pixels) {
    const auto icons = AllIcons();
    // Keyed by raw image bytes, so a repeated picture fails emplace and `it` then names the first
    // icon that had it.
    std::map<QByteArray, std::string> seen;
    for (const auto& [name, icon] : icons) {
        const QImage image = Render(icon, 32);
        // At 32 px an ARGB32 row is 128 bytes, with no padding, so the bytes hold only pixel data.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        const auto [it, inserted] = seen.emplace(bytes, name);
        EXPECT_TRUE(inserted) << name << " looks the same as " << it->second;
    }
}

TEST(IconsTest, OutOfRangeIndexesGiveTheDefaults) {
    // cacheKey identifies the icon object, so equal keys mean the same built icon was handed out.
    const qint64 note = hl::NoteIcon(hl::DefaultNoteIcon).cacheKey();
    const qint64 folder = hl::FolderIcon(hl::DefaultFolderIcon).cacheKey();
    // Built once: asking again hands out the same icon.
    EXPECT_EQ(hl::NoteIcon(hl::DefaultNoteIcon).cacheKey(), note);
    // 80 is one past the last note index, 79; the extremes of int must also fall back to the
    // default.
    for (int index : {-1, 80, 81, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(hl::NoteIcon(index).cacheKey(), note);
    }
    for (int index : {-1, 16, 17, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(hl::FolderIcon(index).cacheKey(), folder);
    }
    // The valid end indexes must not collapse to the default, which also shows that the default is
    // neither first nor last.
    EXPECT_NE(hl::NoteIcon(0).cacheKey(), note);
    EXPECT_NE(hl::NoteIcon(79).cacheKey(), note);
    EXPECT_NE(hl::FolderIcon(0).cacheKey(), folder);
    EXPECT_NE(hl::FolderIcon(15).cacheKey(), folder);
}

TEST(IconsTest, ResourceNumbersMapToTheIconSets) {
    // Resource 131 is the database, 144 onward the 80 notes, and 224 onward (144 + 80) the 16
    // folders.
    EXPECT_EQ(hl::IconByResource(131).cacheKey(), hl::DatabaseIcon().cacheKey());
    for (int i = 0; i < hl::NoteIconCount; ++i)
        EXPECT_EQ(hl::IconByResource(144 + i).cacheKey(), hl::NoteIcon(i).cacheKey()) << "note " << i;
    for (int i = 0; i < hl::FolderIconCount; ++i)
        EXPECT_EQ(hl::IconByResource(224 + i).cacheKey(), hl::FolderIcon(i).cacheKey()) << "folder " << i;
    // Numbers next to each range (130, 132, 143, and 240, one past the last folder) and far
    // outside them give a null icon.
    for (int id : {-1, 0, 130, 132, 143, 240, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(hl::IconByResource(id).isNull());
    }
}

} // namespace
