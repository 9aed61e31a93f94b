/*
 * Supplies the defaults a new species takes: the project method names in value order, a name from
 * a per-method table listed in elution order, and a colour from a cycle of five. When the table
 * has no name, the species' number is used instead.
 */
#include "SpeciesDefaults.h"

#include <array>

QStringList ProjectMethodNames() {
    return {QStringLiteral("Not Specified (Numbered)"), QStringLiteral("Arsenic"),
            QStringLiteral("Selenium"), QStringLiteral("Mercury")};
}

QString DefaultSpeciesName(TProjectMethod method, int k) {
    // The usual species of each element in their order of elution; Arsenic has only four.
    static const std::array<QStringList, 4> names{{
        {},
        {"AsIII", "DMA", "MMA", "AsV"},
        {"SeCyS", "SeMet", "SeEt", "SeIV", "SeVI"},
        {"Hg2+", "MMC", "EMC", "MeHgCl", "EtHgCl"},
    }};
    // The method's value indexes the table. Any method outside the range falls back to the number,
    // and so does any k past the end of its list: for the Numbered method every k does, and for
    // Arsenic k = 4 gives "4".
    if (method >= pmNumbered && method <= pmMercury) {
        const QStringList& list = names[static_cast<std::size_t>(method)];
        if (k >= 0 && k < list.size())
            return list[k];
    }
    return QString::number(k);
}

std::uint32_t DefaultSpeciesColour(int k) {
    static constexpr std::array<std::uint32_t, 5> colours{0x00FF00, 0x0000FF, 0x00FFFF, 0xFF0000,
                                                          0xFFFF00};
    // Wraps k into 0..4 even when it is negative: k = 7 gives 2, and k = -1 gives (-1 % 5 + 5) % 5
    // = 4.
    const int i = ((k % 5) + 5) % 5;
    return colours[static_cast<std::size_t>(i)];
}
