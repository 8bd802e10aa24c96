/*
 * Attaches a local file to a note item and exports an item's attachment to a file the user picks,
 * and shows each file error through the Prompter. DroppedFile takes a local path out of drag data
 * so that a drop can lead into AttachFile.
 */
#include "editing/AttachmentFlow.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <new>

#include "model/NoteItem.h"
#include "storage/AttachmentFile.h"
#include "storage/FileError.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

// The file layer's message, naming the path as the user knows it.
void ShowFileError(Prompter& prompter, QWidget* parent, FileError::Cause cause, const QString& path) {
    // The path is given as the user knows it, not as the file layer converted it.
    prompter.Message(parent, QString::fromStdString(FileError::Text(cause, path.toStdString())),
                     MsgIcon::Stop);
}

} // namespace

QString DroppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    // Drops of several URLs, or of a non-local one, give an empty string.
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    return urls.constFirst().toLocalFile();
}

bool AttachFile(NoteItem& item, const QString& path, Prompter& prompter, QWidget* parent,
                bool askBeforeReplacing) {
    try {
        AttachmentSource source(ToFsPath(path));
        // Too large is refused outright. A large file needs the user's OK, with its size in
        // megabytes shown.
        switch (CheckAttachSize(source.Size())) {
        case AttachSizeVerdict::TooLarge:
            prompter.Message(parent, Str(ids::AttachTooLarge).arg(QFileInfo(path).fileName()), MsgIcon::Stop);
            return false;
        case AttachSizeVerdict::AskFirst:
            if (prompter.Message(parent, Str(ids::AttachAskLarge).arg(SizeInMegabytes(source.Size())),
                                 MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok)
                return false;
            break;
        case AttachSizeVerdict::Fits:
            break;
        }
        // The replace question is asked only when the caller wants it and the item already has an
        // attachment.
        if (askBeforeReplacing && HasAttachment(item) &&
            prompter.Message(parent,
                             Str(ids::AttachReplace).arg(FromU16(item.AttachName), FromU16(source.Name())),
                             MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok)
            return false;
        // Read everything before the old attachment goes: a failed read leaves it in place.
        std::vector<std::uint8_t> bytes = source.ReadAll();
        // The item's attachment is replaced only after the whole file has been read.
        SetAttachment(item, source.Name(), std::move(bytes), source.Modified());
        return true;
    } catch (const FileError& e) {
        ShowFileError(prompter, parent, e.cause(), path);
    } catch (const std::bad_alloc&) {
        ShowFileError(prompter, parent, FileError::Cause::Generic, path);
    }
    return false;
}

bool ExportAttachment(const NoteItem& item, Prompter& prompter, QWidget* parent) {
    if (!HasAttachment(item))
        return false;
    // A stored name is only ever a name: a folder in it must not lead the dialog elsewhere.
    QString name = QFileInfo(FromU16(item.AttachName)).fileName();
    // "." or ".." would name a folder, so the dialog opens without a suggested name.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.clear();
    const QString path =
        prompter.SaveFileName(parent, Str(ids::ExportButton), name, {Str(ids::FilterAll)}, {});
    if (path.isEmpty())
        return false;
    // An item without stored bytes is written as an empty file.
    const std::uint8_t* data = item.AttachData ? item.AttachData->data() : nullptr;
    const std::size_t size = item.AttachData ? item.AttachData->size() : 0;
    try {
        // Any existing file at the chosen path is replaced.
        WriteFileReplacing(ToFsPath(path), data, size);
        return true;
    } catch (const FileError& e) {
        ShowFileError(prompter, parent, e.cause(), path);
    }
    return false;
}

} // namespace hl
