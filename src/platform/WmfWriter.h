#pragma once

#include "MetafileWriter.h"

namespace orvi {

// A placeable Windows metafile (16-bit records, logical units of 1/96 inch, window origin at
// the picture's top left) that word processors and libwmf read.
class WmfWriter : public MetafileWriter {
protected:
    void begin(const MetaPicture& picture) override;
    void createPen(int index, const MetaPen& pen) override;
    void createBrush(int index, const MetaBrush& brush) override;
    void createFont(int index, const MetaFont& font) override;
    void selectObject(int index) override;
    void deleteObject(int index) override;
    void setTextColour(const QColor& colour) override;
    void poly(const QVector<QPoint>& points, bool polygon) override;
    void text(QPoint start, const QString& text, const std::vector<int>& advances) override;
    QByteArray finish(int objectSlots) override;

private:
    // One record: its size in 16-bit words, the function number, the parameters.
    void record(quint16 function, const QByteArray& parameters);

    QSize size_;
    QByteArray records_;
    quint32 largestRecord_ = 0; // in words
};

} // namespace orvi
