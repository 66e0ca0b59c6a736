#pragma once
// File names between the system's bytes and QString without loss: UTF-8 sequences become
// their characters, every other byte b the lone surrogate U+DC00 + b, and back. A library
// whose name is not UTF-8 keeps its name through a window title or a file dialog.

#include <QString>
#include <string>

QString FromPath(const std::string& path);
std::string ToPath(const QString& path);
