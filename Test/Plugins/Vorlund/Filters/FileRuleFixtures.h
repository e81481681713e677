#pragma once

// What the tests of the filters' file rules share: the two ways of a full disk, and one text of
// what a run reported.

#include <functional>
#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace filerules {

// Where writes fail for want of room: under a file-size limit (no file may grow past the bytes,
// EFBIG), or on a tmpfs of that size mounted over a folder in a child's own mount namespace
// (ENOSPC), where the system lets the test mount one.
enum class FullDisk { FileSizeLimit, SmallTmpfs };
const char* fullDiskName(FullDisk kind);

// Runs prepare (which writes the earlier files into folder), then run with writes limited to
// bytes; returns what run returns. On the tmpfs both run in a forked child of at most 60 s whose
// mount hides folder's own entries, so folder must be empty; "skip: <why>" where no tmpfs can be
// mounted, "child failed" when the child did not finish.
std::string onFullDisk(FullDisk kind, const std::string& folder, size_t bytes,
                       const std::function<void()>& prepare,
                       const std::function<std::string()>& run);

// The filter's error condition, the texts of its message list with their codes ("<text> [<code>]"),
// one per line, and the texts of the errors it broadcast ("broadcast <text>", the observer's), to
// compare a run as one text.
std::string reported(const Velmora::AbstractFilter& filter,
                     const std::vector<std::string>& broadcastErrors = {});

// The folder's entries joined with blanks, or "<none>" when it cannot be read.
std::string entries(const std::string& folder);

}  // namespace filerules
