#pragma once

#include <QByteArray>
#include <QIcon>

namespace hl {

// The program's pictures. Each icon carries hand-made images at 16 and 32 pixels (and larger ones for
// high-density screens), so Qt picks an exact size instead of scaling one picture. Every icon is built once
// and shared: the tree asks for one per row.

inline constexpr int NoteIconCount = 80;
inline constexpr int FolderIconCount = 16;
inline constexpr int DefaultNoteIcon = 16;
inline constexpr int DefaultFolderIcon = 1;

inline constexpr int DatabaseIconResource = 131;
inline constexpr int FirstNoteIconResource = 144;   // note icon i is resource 144 + i
inline constexpr int FirstFolderIconResource = 224; // folder icon i is resource 224 + i

// A note's icon, 0..79; any other index gives the default note icon 16.
QIcon NoteIcon(int index);
// A folder's icon, 0..15; any other index gives the default folder icon 1.
QIcon FolderIcon(int index);
// The database item at the root of the tree (resource 131).
QIcon DatabaseIcon();
QIcon AppIcon();
// The icon with a resource number: 131 or 144..239; a null icon for any other number.
QIcon IconByResource(int resourceId);
// The icon's picture at size x size pixels as PNG bytes; empty for a null icon.
QByteArray IconPng(const QIcon& icon, int size);

} // namespace hl
