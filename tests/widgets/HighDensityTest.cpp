#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "QtTestEnvironment.h"
#include "widgets/CIconsList.h"
#include "widgets/Icons.h"
#include "widgets/SoftKeyDialog.h"

// These run twice: with the others, and alone with QT_SCALE_FACTOR=2 (a screen of device pixel
// ratio 2), where they check that pictures get the device's pixels and layouts its scale.
namespace {

qreal Ratio() {
    return qApp->devicePixelRatio();
}

TEST(HighDensity, RunsAtTheRatioItWasStartedWith) {
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    EXPECT_DOUBLE_EQ(Ratio(), ok ? factor : 1.0);
}

TEST(HighDensity, IconsHandOutTheDevicesPixelsAndFilesKeepTheirSize) {
    for (const QIcon& icon : {hl::NoteIcon(0), hl::FolderIcon(1), hl::DatabaseIcon(), hl::AppIcon()})
        for (int size : {16, 32}) {
            const QPixmap pixmap = icon.pixmap(QSize(size, size), Ratio());
            EXPECT_EQ(pixmap.size(), QSize(size, size) * Ratio());
            EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(size, size));
        }
    // An icon written to a file (the desktop's association) has the pixels it is named for.
    QImage png;
    ASSERT_TRUE(png.loadFromData(hl::IconPng(hl::AppIcon(), 48), "PNG"));
    EXPECT_EQ(png.size(), QSize(48, 48));
}

// The grid draws each icon from the picture made for the device's pixels, not a small one scaled up.
TEST(HighDensity, IconGridDrawsTheLargerPictures) {
    QList<QIcon> icons;
    for (int i = 0; i < 5; ++i)
        icons << hl::NoteIcon(i);
    hl::CIconsList grid;
    grid.resize(5 * hl::CIconsList::kCell + 20, 2 * hl::CIconsList::kCell);
    grid.SetImageList(icons);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage drawn = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn.devicePixelRatio(), Ratio());
    const int side = qRound(hl::CIconsList::kIconSize * Ratio());
    const int inset = qRound(hl::CIconsList::kInset * Ratio());
    for (int k = 0; k < icons.size(); ++k) {
        // The icon's own picture at device size over the grid's background.
        QImage expected(side, side, QImage::Format_RGB32);
        expected.fill(grid.viewport()->palette().color(QPalette::Base));
        QImage picture = icons[k].pixmap(QSize(side, side), 1.0).toImage();
        ASSERT_EQ(picture.size(), QSize(side, side));
        QPainter(&expected).drawImage(0, 0, picture);
        const QImage cell = drawn.copy(qRound(k * hl::CIconsList::kCell * Ratio()) + inset, inset, side, side);
        int differing = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QColor a = cell.pixelColor(x, y);
                const QColor b = expected.pixelColor(x, y);
                differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                 std::abs(a.blue() - b.blue()) > 12;
            }
        EXPECT_LE(differing, side * side / 100) << "icon " << k;
    }
}

class UnitsDialog : public hl::CSoftKeyDialog {
public:
    UnitsDialog() : CSoftKeyDialog(nullptr, QStringLiteral("Units"), QSize(100, 50)) {}
    QRect placed;

protected:
    void LayoutBody(QSize) override { placed = Units().Rect(10, 10, 40, 12); }
};

// Dialog units are logical pixels taken from the font: a larger font makes everything larger, and
// the screen's ratio then draws each logical pixel with its device pixels.
TEST(HighDensity, DialogUnitsScaleWithTheFont) {
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    const hl::DialogUnits normal(font);
    font.setPointSizeF(20);
    const hl::DialogUnits large(font);
    EXPECT_NEAR(double(large.X(100)) / normal.X(100), 2.0, 0.25);
    EXPECT_NEAR(double(large.Y(100)) / normal.Y(100), 2.0, 0.25);

    UnitsDialog dialog;
    font.setPointSizeF(10);
    dialog.setFont(font);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect before = dialog.placed;
    const QSize hintBefore = dialog.sizeHint();
    EXPECT_EQ(before, normal.Rect(10, 10, 40, 12));
    EXPECT_EQ(dialog.grab().size(), dialog.size() * Ratio());
    // A font changed while the dialog is open lays it out again in the new units.
    font.setPointSizeF(20);
    dialog.setFont(font);
    EXPECT_EQ(dialog.placed, large.Rect(10, 10, 40, 12));
    EXPECT_GT(dialog.sizeHint().width(), hintBefore.width() * 3 / 2);
    dialog.reject();
}

} // namespace
