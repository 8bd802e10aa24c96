#pragma once

#include <QString>

class QMimeData;
class QWidget;

namespace hl {

struct NoteItem;
class Prompter;

// The one local file a drag brings, or an empty text when it brings anything else.
QString DroppedFile(const QMimeData* mime);

// Replaces the item's attachment with the file at path, once the whole file has been read. A
// file that cannot be opened or read, or one of 4 GiB or more, is refused with a message; above
// 50 MiB the user is asked first, and with askBeforeReplacing so is a user whose item holds an
// attachment already. The item changes only when this returns true.
bool AttachFile(NoteItem& item, const QString& path, Prompter& prompter, QWidget* parent,
                bool askBeforeReplacing);

// Asks where to export the item's attachment and writes it there. A failure is shown and leaves
// an existing file as it was. True when the file was written.
bool ExportAttachment(const NoteItem& item, Prompter& prompter, QWidget* parent);

} // namespace hl
