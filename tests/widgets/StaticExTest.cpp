/*
 * Checks that hl::CStaticEx paints a set icon unscaled at its top-left corner and fills the rest
 * with the palette background, by grabbing the widget to an image and sampling pixels.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "widgets/StaticEx.h"

namespace {

QPixmap Square(QColor colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return pixmap;
}

TEST(StaticEx, DrawsThePictureAtItsOwnSizeTopLeftOverTheBackground) {
    hl::CStaticEx picture;
    picture.resize(50, 40);
    QPalette palette = picture.palette();
    // A known background colour lets the test tell uncovered pixels from icon pixels.
    palette.setColor(picture.backgroundRole(), Qt::white);
    picture.setPalette(palette);

    // With no picture only the background is drawn.
    QImage empty = picture.grab().toImage();
    EXPECT_EQ(empty.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(empty.pixelColor(49, 39), QColor(Qt::white));

    picture.SetIcon(Square(Qt::red));
    const QImage image = picture.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(31, 31), QColor(Qt::red));
    // The 32x32 square ends at column and row 31, so 32 must be background.
    EXPECT_EQ(image.pixelColor(32, 10), QColor(Qt::white)); // not stretched
    EXPECT_EQ(image.pixelColor(10, 32), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(49, 39), QColor(Qt::white));
}

} // namespace
