/*
 * Turns instrument settings into method label text: gain and mode are looked up by index and left
 * unset when the index is outside the table, while each pump becomes its number followed by a
 * percent sign.
 */
#include "MethodLabels.h"

#include <QStringList>

MethodLabels MethodLabelsOf(const TInstrumentSettings& settings) {
    static const QStringList gains{"1", "10", "100", "1000"};
    static const QStringList modes{"Ratio", "Reference", "Emission"};
    MethodLabels labels;
    if (settings.Gain >= 0 && settings.Gain < gains.size())
        labels.Gain = gains[settings.Gain];
    if (settings.Mode >= 0 && settings.Mode < modes.size())
        labels.Mode = modes[settings.Mode];
    labels.Pump1 = QString::number(settings.Pump1) + '%';
    labels.Pump2 = QString::number(settings.Pump2) + '%';
    return labels;
}
