#pragma once
// Whole reads and writes on a file descriptor: the system calls may do part of the work or be
// interrupted by a signal, so each is repeated until it is done, the file ends or it fails.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes all of text at fd; false on a failed write.
bool WriteAll(int fd, std::string_view text);

// Reads up to size bytes at offset into into and returns how many it got: fewer only at the end
// of the file or on a read error, which ends the data as the end of the file does.
std::size_t ReadAt(int fd, int64_t offset, char* into, std::size_t size);
