#pragma once

#include "MetafileWriter.h"

namespace orvi {

// An enhanced metafile (32-bit records) in device units of a 96 dpi reference device.
class EmfWriter : public MetafileWriter {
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
    // One record: type, size in bytes (a multiple of 4), parameters.
    void record(quint32 type, const QByteArray& parameters);

    QSize size_;
    QByteArray records_;
    quint32 recordCount_ = 0;
};

} // namespace orvi
