#pragma once

#include <QByteArray>
#include <QImage>

namespace orvi {

// The image as a GIF file, its colours reduced to a palette of at most 256 (a chart has few,
// so they are kept exactly). Empty when giflib refuses.
QByteArray encodeGif(const QImage& image);

} // namespace orvi
