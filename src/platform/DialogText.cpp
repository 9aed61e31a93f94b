#include "DialogText.h"

#include <QStringList>

namespace orvi {

QString normaliseLineBreaks(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            result += c;
            continue;
        }
        result += u'\n';
        // The partner character of a pair belongs to the same break; a repeated one does not.
        const QChar partner = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < text.size() && text[i + 1] == partner)
            ++i;
    }
    return result;
}

QString qtFileFilter(const QString& filter) {
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        // Windows separates patterns with ";", Qt with blanks.
        const QString patterns =
            i + 1 < parts.size() ? parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ') : "*";
        const QString shown = u'(' + patterns + u')';
        // Qt takes the patterns from the last parenthesis; do not show them twice.
        filters << (description.endsWith(shown) ? description : description + u' ' + shown);
    }
    return filters.join(";;");
}

QString bareSuffix(const QString& suffix) {
    qsizetype start = 0;
    while (start < suffix.size() && (suffix[start] == u'*' || suffix[start] == u'.'))
        ++start;
    return suffix.mid(start);
}

} // namespace orvi
