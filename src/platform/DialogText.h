#pragma once

#include <QString>

namespace orvi {

// Message texts carry Windows line breaks as their authors wrote them: "\r", "\r\n", "\n\r"
// and "\n" each stand for one break. Returns the text with each of them as one "\n".
QString normaliseLineBreaks(const QString& text);

// Converts a Windows filter "Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*" into the Qt form
// "Bitmaps (*.bmp);;All (*.*)". A filter without "|" is taken to be in the Qt form already.
QString qtFileFilter(const QString& filter);

// "*.smf", ".smf" and "smf" all name the suffix "smf".
QString bareSuffix(const QString& suffix);

} // namespace orvi
