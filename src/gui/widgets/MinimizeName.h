#pragma once
// Shortening of a file path for display in a given pixel width.

#include <QFontMetrics>
#include <QString>

// Returns path if it fits maxWidth pixels in metrics; otherwise cuts its folders from the
// front one by one, putting "..." in their place (/a/b/c/f -> /.../b/c/f -> /.../c/f -> .../f),
// and returns the first form that fits, or the file name alone as the last resort.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int maxWidth);
