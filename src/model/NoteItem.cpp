/*
 * Copies, clears and compares parts of a note item. ContentCopyFrom assigns the whole item and
 * then restores Id and ParentId, so a copy keeps its place in the tree. WriteBackItem decides
 * whether the reminder changed before copying, since the copy overwrites the stored settings. It
 * then resets ReminderLastFired, which the copy otherwise takes from the edited item.
 */
#include "model/NoteItem.h"

namespace hl {

void NoteItem::ContentCopyFrom(const NoteItem& other) {
    if (this == &other)
        return;
    const std::int32_t id = Id;
    const std::int32_t parent = ParentId;
    *this = other;
    Id = id;
    ParentId = parent;
}

void NoteItem::ClearAttachment() {
    AttachData.reset();
    AttachName.clear();
    AttachSize = 0;
    AttachTime = SYSTEMTIME{};
}

void NoteItem::UpgradeIcon() {
    if (Icon == -1)
        Icon = IsFolder != 0 ? 1 : 16;
}

bool NoteItem::ReminderSettingsDiffer(const NoteItem& other) const {
    return !TimeEqual(ReminderTime, other.ReminderTime) || ReminderKind != other.ReminderKind ||
           ReminderDays != other.ReminderDays;
}

void WriteBackItem(NoteItem& stored, const NoteItem& edited, bool compareTimeOnly) {
    const bool changed = compareTimeOnly ? !TimeEqual(stored.ReminderTime, edited.ReminderTime)
                                         : stored.ReminderSettingsDiffer(edited);
    stored.ContentCopyFrom(edited);
    if (changed)
        stored.ReminderLastFired = SYSTEMTIME{};
}

} // namespace hl
