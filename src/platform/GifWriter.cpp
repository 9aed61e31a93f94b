/*
 * Encodes a QImage as a single-frame GIF with giflib, collecting the output in a QByteArray
 * through a write callback.
 */
#include "GifWriter.h"

#include <gif_lib.h>

namespace orvi {

namespace {

int appendBytes(GifFileType* file, const GifByteType* bytes, int count) {
    // giflib hands back the user data given to EGifOpen, here the output array; every byte is
    // taken, so the full count is returned.
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

} // namespace

QByteArray encodeGif(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QByteArray bytes;
    int error = 0;
    GifFileType* file = EGifOpen(&bytes, appendBytes, &error);
    if (!file)
        return {};
    // giflib wants a palette of a power of two entries.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        // Slots past the converted image's colour table are filled with black.
        const QRgb rgb = i < table.size() ? table[i] : 0;
        map->Colors[i] = {GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)),
                          GifByteType(qBlue(rgb))};
    }
    bool ok =
        EGifPutScreenDesc(file, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK &&
        EGifPutImageDesc(file, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(file, const_cast<GifPixelType*>(indexed.constScanLine(y)),
                         indexed.width()) == GIF_OK;
    // The map is freed and the file closed even after a failed write, and either failure gives an
    // empty result.
    GifFreeMapObject(map);
    if (EGifCloseFile(file, &error) != GIF_OK || !ok)
        return {};
    return bytes;
}

} // namespace orvi
