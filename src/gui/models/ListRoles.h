#pragma once

#include <Qt>

// Roles the list models answer beside the display text.
namespace list_roles {
// The cell's value for sorting: a number, an address as an unsigned number, or the text.
inline constexpr int kSortRole = Qt::UserRole + 1;
// The tool-facing text of a status cell's kind (tandrel::StatusKind as an int).
inline constexpr int kStatusKindRole = Qt::UserRole + 2;
// A running transfer: the device's own progress and the share of the file sent, percent.
inline constexpr int kProgressRole = Qt::UserRole + 70;
inline constexpr int kSentRole = Qt::UserRole + 71;
}  // namespace list_roles
