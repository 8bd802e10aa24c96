#include "widgets/Icons.h"

#include <QBuffer>
#include <QFile>
#include <QPixmap>
#include <QString>

#include <array>

// The resources live in a static library, whose registration the linker would drop unless something refers to
// it.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace hl {
namespace {

constexpr std::array<int, 4> ImageSizes{16, 32, 48, 64};

QIcon Load(const QString& name) {
    QIcon icon;
    for (int size : ImageSizes) {
        // A size the set does not have is simply absent; Qt scales the nearest one.
        const QString file = QStringLiteral(":/icons/%1/%2.png").arg(name).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

struct IconCache {
    IconCache() {
        InitIconResources();
        for (int i = 0; i < NoteIconCount; ++i)
            notes[i] = Load(QString::number(FirstNoteIconResource + i));
        for (int i = 0; i < FolderIconCount; ++i)
            folders[i] = Load(QString::number(FirstFolderIconResource + i));
        database = Load(QString::number(DatabaseIconResource));
        app = Load(QStringLiteral("app"));
    }
    std::array<QIcon, NoteIconCount> notes;
    std::array<QIcon, FolderIconCount> folders;
    QIcon database;
    QIcon app;
};

const IconCache& Cache() {
    // Never freed: pixmaps destroyed after the application object, at program exit, are not safe.
    static const IconCache* cache = new IconCache();
    return *cache;
}

} // namespace

QIcon NoteIcon(int index) {
    if (index < 0 || index >= NoteIconCount)
        index = DefaultNoteIcon;
    return Cache().notes[index];
}

QIcon FolderIcon(int index) {
    if (index < 0 || index >= FolderIconCount)
        index = DefaultFolderIcon;
    return Cache().folders[index];
}

QIcon DatabaseIcon() {
    return Cache().database;
}

QIcon AppIcon() {
    return Cache().app;
}

QIcon IconByResource(int resourceId) {
    if (resourceId == DatabaseIconResource)
        return DatabaseIcon();
    if (resourceId >= FirstNoteIconResource && resourceId < FirstNoteIconResource + NoteIconCount)
        return NoteIcon(resourceId - FirstNoteIconResource);
    if (resourceId >= FirstFolderIconResource && resourceId < FirstFolderIconResource + FolderIconCount)
        return FolderIcon(resourceId - FirstFolderIconResource);
    return {};
}

QByteArray IconPng(const QIcon& icon, int size) {
    QByteArray png;
    // Exactly size x size pixels for the file, whatever the screen's device pixel ratio.
    const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    if (!pixmap.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixmap.save(&buffer, "PNG");
    }
    return png;
}

} // namespace hl
