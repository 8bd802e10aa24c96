#pragma once

#include <QString>

namespace hl {

// Numbers of the string table. Texts the program's resources number keep that number; the
// others are numbered here in ranges by window.
namespace ids {
enum : int {
    // Soft keys and forms.
    SoftKeyNew = 301, // the main window's left soft key
    SoftKeyMenu = 302,
    Ok = 1000,
    Cancel = 1001,
    Yes = 1002,
    No = 1003,

    // Application, document and main window.
    AppTitle = 57344,
    Company = 61247,
    Untitled = 61258,
    TitleEmpty = 61207,
    SaveYourWork = 61272,
    CheckFtpSettings = 61281,
    AppComment = 1100,
    SaveChangesTo = 1101,
    FilterHlx = 1102,
    FilterAll = 1103,
    OpenTitle = 1104,
    SaveAsTitle = 1105,
    AboutTitle = 1106,
    AboutVersion = 1107,
    WindowTitle = 1108,
    FileNameBase = 1111, // base name of new files
    DefaultExtension = 1112,

    // Menus.
    MenuFile = 1200,
    MenuEdit = 1201,
    MenuTools = 1202,
    MenuHelp = 1203,
    MenuNew = 1210,
    MenuOpen = 1211,
    MenuSave = 1212,
    MenuExit = 1213,
    MenuCut = 1214,
    MenuCopy = 1215,
    MenuPaste = 1216,
    MenuOpenItem = 1217,
    MenuNewNote = 1218,
    MenuDelete = 1219,
    MenuDatabaseProperties = 1220,
    MenuVisitWebSite = 1221,
    MenuAbout = 1222,
    MenuFind = 1223,
    MenuFindNext = 1224,
    MenuFtpManager = 1225,
    MenuFtpSettings = 1226,
    MenuEditTemplates = 1227,

    // Start-up chooser.
    ChooseDatabase = 1300,
    PathLabel = 1301,
    RecentFilesButton = 1302,
    ColumnName = 1303,
    ColumnSize = 1304,
    ColumnModified = 1305,
    CreateNew = 1306,
    Browse = 1307,
    RecentEntry = 1308, // "%d. %s"
    SizeKb = 1309,
    SizeBytes = 1310,
    TimeFormat = 1311,

    // Password dialog.
    EnterPasswordTitle = 1400,
    EnterPasswordLabel = 1401,
    ShowKeyboard = 1402,
    HideKeyboard = 1403,
    KeyCaps = 1404,
    KeyShift = 1405,
    KeyClear = 1406,

    // Database properties.
    DatabasePropertiesTitle = 1500,
    DatabaseTitleLabel = 1501,
    PasswordLabel = 1502,
    RepeatLabel = 1503,
    PasswordMismatch = 1504,

    // Notes tree and note property sheet.
    NoteCaption = 61214,
    NewFolderTitle = 61259,
    NewNoteTitle = 61260,
    PasswordNotSet = 61261,
    ConfirmDeleteNote = 61205,
    ConfirmDeleteFolder = 61206,
    PageNotes = 1600,
    PageData = 1601,
    PageIcons = 1602,
    PageReminder = 1603,
    PageFile = 1604,
    NoteTitleLabel = 1605,

    // Rich-text bodies the editor cannot keep whole.
    BodyCannotKeep = 1690,
    // Reminders: the Reminder page and the alerts dialog.
    EnableReminder = 1620,
    ReminderTimeLabel = 1621,
    ReminderOnce = 1622,   // then Daily, Weekly, Monthly, Yearly
    ReminderMonday = 1627, // then Tuesday ... Sunday
    AlertsLabel = 1634,
    AlertsOpen = 1635,
    // Saving over a file another program changed, Save As, read-only files.
    MenuSaveAs = 1700,
    FileChangedOnDisk = 1701,
    Overwrite = 1702,
    SaveUnderAnotherName = 1703,
    ReadOnlySuffix = 1704,
    // Icons and File pages, attachments.
    FileDetails = 1660,
    AttachNameLabel = 1661,
    AttachSizeLabel = 1662,
    AttachModifiedLabel = 1663,
    AttachButton = 1664,
    ExportButton = 1665,
    ClearButton = 1666,
    AttachSizeBytes = 1667,
    AttachAskLarge = 1668,
    AttachTooLarge = 1669,
    AttachReplace = 1670,
    // Cancel on a form whose texts were changed.
    DiscardNoteChanges = 1900,
    DiscardDatabaseChanges = 1901,
    Discard = 1902,
    KeepEditing = 1903,
    // Account types: the Data page, the template dialogs and the "Enter Name" dialog.
    TypeNone = 61262,
    ConfirmDeleteTemplate = 61329,
    CaptionOneEmpty = 61330,
    TemplateInUse = 61331,
    AccountTypeLabel = 2200,
    FieldPlaceholderCaption = 2201, // "Field %1:"
    CopyField = 2202,
    FieldCopied = 2203,
    EditTemplatesTitle = 2204,
    CustomizeTemplatesTitle = 2205,
    TemplateTitleLabel = 2206,
    TemplateCaptionLabel = 2207, // "Caption %1:"
    TemplateAdd = 2208,
    TemplateEdit = 2209,
    TemplateDelete = 2210,
    TemplateClose = 2211,
    EnterNameTitle = 2212,
    EnterNameLabel = 2213,
    // Find.
    TextNotFound = 61211,
    ScopeTitleOnly = 61241, // then Description only, Title and Description
    FindTitle = 2300,
    FindWhatLabel = 2301,
    FindWhereLabel = 2302,
    FindMatchCase = 2303,
    FindWholeWord = 2304,
    FindButton = 2305,
    // FTP settings, FTP manager and the "Enter Name" dialog.
    FtpSettingsTitle = 2500,
    FtpHostGroup = 2501,
    FtpHostLabel = 2502,
    FtpPortLabel = 2503,
    FtpPassiveMode = 2504,
    FtpRequireTls = 2505,
    FtpLoginGroup = 2506,
    FtpLoginLabel = 2507,
    FtpPasswordLabel = 2508,
    FtpAnonymous = 2509,
    FtpDirectoryLabel = 2510,
    FtpPasswordInMemory = 2511,
    FtpManagerTitle = 2520,
    FtpUpload = 2521,
    FtpDownload = 2522,
    FtpDelete = 2523,
    FtpRename = 2524,
    FtpRefresh = 2525,
    FtpClose = 2526,
    FtpStatusLabel = 2527,
    FtpConnecting = 2530,
    FtpListing = 2531,
    FtpUploading = 2532,
    FtpDownloading = 2533,
    FtpDeleting = 2534,
    FtpRenaming = 2535,
    FtpDone = 2536,
    FtpError = 2537,
    FtpEncrypted = 2538,    // "%1 (encrypted)"
    FtpNotEncrypted = 2539, // "%1 (not encrypted)"
    FtpProgress = 2540,     // "%1 %2 of %3"
    FtpCancelled = 2541,
    FtpCannotConnect = 2550,
    FtpCannotList = 2551,
    FtpConfirmDelete = 2552,
    FtpDeleteFailed = 2553,
    FtpUploadFailed = 2554,
    FtpNoSpaces = 2555,
    FtpDownloadFailed = 2556,
    FtpRenameFailed = 2557,
    FtpReopen = 2558,
    FtpTrustKey = 2559,
    FtpKeyChanged = 2560,
    FtpTlsMissing = 2561,
    FtpLocalFileError = 2562,
    // The preview pane beside the tree on a wide window.
    PreviewReminder = 2600,
    PreviewFile = 2601,
    PreviewFileValue = 2602, // "%1 (%2)": the name and the size
};
} // namespace ids

// The text of a string-table entry; an unknown number yields an empty text.
QString Str(int id);

// Command strings: the status prompt and the tooltip, separated by a line feed.
QString CommandPrompt(int commandId);
QString CommandTooltip(int commandId);

} // namespace hl
