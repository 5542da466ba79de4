#pragma once
// File moves that never overwrite, and whole-file writes that never leave a half-written file.
#include <filesystem>
#include <string>

#include "platform/result.h"

namespace zeppik {

enum class MoveAnswer { moved, taken, failed };

// Renames `from` to `to` only when nothing exists at `to` (renameat2 with RENAME_NOREPLACE; where the file
// system lacks it, a hard link and an unlink, which refuse an existing name just the same). `taken` when
// something is in the way, `failed` for any other error (with the system's text in `error`).
MoveAnswer rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to,
                             std::string* error = nullptr);

// Writes the file through a fresh temporary file in the same folder, synced and renamed over the old one.
Result<void> write_file_atomically(const std::filesystem::path& file, const std::string& bytes);

// Creates `file` with the bytes only when no file of that name exists (O_EXCL); `taken` otherwise.
MoveAnswer create_new_file(const std::filesystem::path& file, const std::string& bytes, std::string* error = nullptr);

}  // namespace zeppik
