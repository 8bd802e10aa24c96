#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/SystemTime.h"

namespace hl {

inline constexpr int kFieldCount = 7;
inline constexpr std::uint32_t kAllWeekdays = 0x11111110u;

enum ReminderKindValue : std::int32_t {
    ReminderOnce = 0,
    ReminderDaily = 1,
    ReminderWeekly = 2,
    ReminderMonthly = 3,
    ReminderYearly = 4,
};

// One folder or one note. Copies are deep: the attachment bytes are never shared.
struct NoteItem {
    NoteItem() : NoteItem(LocalNow()) {}
    // Readers building many records take "now" once rather than once per record.
    explicit NoteItem(const SYSTEMTIME& now) : LastEdited(now), ReminderTime(now) {}

    std::int32_t Id = 0;
    std::int32_t ParentId = 0;
    std::int32_t Icon = -1;
    std::int32_t IsFolder = 1;
    std::u16string Title;
    std::u16string Text;
    std::u16string Link = u"start with 'http://', 'file://' or 'mailto:'";
    SYSTEMTIME LastEdited;
    std::int32_t ReminderOn = 0;
    SYSTEMTIME ReminderTime;
    SYSTEMTIME ReminderLastFired{};
    std::int32_t ReminderKind = ReminderWeekly;
    std::uint32_t ReminderDays = kAllWeekdays;
    std::int32_t TemplateId = 0;
    std::array<std::u16string, kFieldCount> Fields{};
    std::u16string AttachName;
    std::uint32_t AttachSize = 0;
    SYSTEMTIME AttachTime{};
    std::optional<std::vector<std::uint8_t>> AttachData; // present while a file is attached

    // Every field except Id and ParentId; the attachment bytes are copied into a new block.
    void ContentCopyFrom(const NoteItem& other);
    void ClearAttachment();
    // -1 means "default": 1 for a folder, 16 for a note.
    void UpgradeIcon();
    // The settings whose change makes a stored reminder fire anew.
    bool ReminderSettingsDiffer(const NoteItem& other) const;
};

// Writes an edited working copy back over the stored item. When the reminder settings changed
// (time, kind or days; with timeOnly, the time alone), ReminderLastFired becomes never.
void WriteBackItem(NoteItem& stored, const NoteItem& edited, bool compareTimeOnly = false);

} // namespace hl
