/*
 * Converts path bytes to QString and back so that the round trip gives the same bytes. FromPath
 * decodes each well-formed UTF-8 sequence and stores any other byte as a lone low surrogate;
 * ToPath turns such surrogates back into single bytes and encodes the rest as UTF-8. The scheme
 * holds because the decoder refuses encoded surrogates, so an escape cannot be mistaken for
 * decoded text.
 */
#include "FileNames.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the well-formed UTF-8 sequence at s[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0.
size_t SequenceLength(const std::string& s, size_t i, char32_t& code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms end here: C0 80 gives code 0, below the minimum 0x80. A refused sequence makes
  // FromPath escape its lead byte alone and try again at the next byte.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

QString FromPath(const std::string& path) {
  QString text;
  text.reserve(static_cast<qsizetype>(path.size()));
  for (size_t i = 0; i < path.size();) {
    char32_t code = 0;
    const size_t length = SequenceLength(path, i, code);
    if (length == 0) {
      // Only bytes from 0x80 up get here, as ASCII always decodes: a stray E9 becomes U+DCE9.
      text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(path[i])));
      ++i;
    } else {
      text += QString::fromUcs4(&code, 1);
      i += length;
    }
  }
  return text;
}

std::string ToPath(const QString& path) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(path.size()));
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t unit = path[i].unicode();
    // Pairs are tested before escapes, since a pair's low half can lie in the escape range:
    // U+1F480 is D83D DC80, and DC80 taken alone would become the byte 0x80.
    if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
      AppendUtf8(QChar::surrogateToUcs4(unit, path[i + 1].unicode()), bytes);
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      bytes += static_cast<char>(unit - kEscapeBase);
    } else {
      AppendUtf8(unit, bytes);
    }
  }
  return bytes;
}
