#pragma once
// How the program writes the files it makes (plug-in input, reports, new libraries): a link
// planted at the name is replaced, never followed, so nothing elsewhere is written through it.
// No Qt.

#include <string>
#include <string_view>

// Makes path a new, empty regular file and returns a descriptor open for writing, or -1 when
// it cannot be made there. A link, regular file, named pipe or socket at path is removed first
// (a link's target stays as it is) and the file is created anew; a device (say /dev/null,
// chosen on purpose) is opened as it is; a folder is left alone and fails.
int CreateReplacing(const std::string& path);

// Replaces path with a file holding text, made as CreateReplacing makes it. False when the
// file cannot be made or written.
bool WriteReplacing(const std::string& path, std::string_view text);

// Appends text to the regular file at path without following a link there. False when path
// is no regular file or the write fails.
bool AppendToRegularFile(const std::string& path, std::string_view text);
