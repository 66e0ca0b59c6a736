/*
 * Tries ever shorter forms of a path, longest first, so that the first to fit keeps as many
 * folders as possible.
 */
#include "widgets/MinimizeName.h"

#include <QStringList>

QString MinimizeName(const QString& path, const QFontMetrics& metrics, int maxWidth) {
  auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= maxWidth; };
  if (fits(path)) return path;

  const qsizetype slash = path.lastIndexOf('/');
  const QString name = path.mid(slash + 1);
  const QString root = path.startsWith('/') ? "/" : "";
  const QStringList folders = path.left(slash + 1).split('/', Qt::SkipEmptyParts);
  // Starts at 1, because dropping no folder gives back the path that did not fit.
  for (qsizetype first = 1; first < folders.size(); ++first) {
    const QString candidate = root + ".../" + folders.mid(first).join('/') + "/" + name;
    if (fits(candidate)) return candidate;
  }
  if (!folders.isEmpty() && fits(".../" + name)) return ".../" + name;
  return name;
}
