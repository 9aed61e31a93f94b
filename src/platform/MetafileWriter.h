#pragma once

#include "MetafileRecorder.h"

#include <QByteArray>
#include <vector>

namespace orvi {

// Turns a recorded picture into metafile records. Pens, brushes and fonts are GDI objects: a
// new one is created and selected only when a shape needs a different one, and the one it
// replaces is deleted after, so at most a handful exist at any time. Each format writes its own
// records; object indexes are the lowest free slot, as the players assign them.
class MetafileWriter {
public:
    virtual ~MetafileWriter() = default;
    QByteArray write(const MetaPicture& picture);

protected:
    // Windows pen styles and the COLORREF layout 0x00BBGGRR.
    static quint16 penStyle(Qt::PenStyle style);
    static quint32 colorRef(const QColor& colour);

    virtual void begin(const MetaPicture& picture) = 0;
    virtual void createPen(int index, const MetaPen& pen) = 0;
    virtual void createBrush(int index, const MetaBrush& brush) = 0;
    virtual void createFont(int index, const MetaFont& font) = 0;
    virtual void selectObject(int index) = 0;
    virtual void deleteObject(int index) = 0;
    virtual void setTextColour(const QColor& colour) = 0;
    virtual void poly(const QVector<QPoint>& points, bool polygon) = 0;
    virtual void text(QPoint start, const QString& text, const std::vector<int>& advances) = 0;
    // The finished file; objectSlots: the most objects that existed at once.
    virtual QByteArray finish(int objectSlots) = 0;

private:
    enum Kind { Pen, Brush, Font, KindCount };
    // Makes `kind` the selected object created by `create` unless `same` says it already is.
    template <class Create> void select(Kind kind, bool same, Create&& create);

    std::vector<bool> slots_;
    int selected_[KindCount] = {-1, -1, -1};
    MetaPen pen_;
    MetaBrush brush_;
    MetaFont font_;
    QColor textColour_;
    int mostSlots_ = 0;
};

} // namespace orvi
