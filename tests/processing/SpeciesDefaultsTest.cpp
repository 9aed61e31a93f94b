/*
 * Checks the default name and colour of the k-th species: names come from the project method's
 * list and fall back to the number k once it runs out, and colours come round again every five
 * species.
 */
#include "SpeciesDefaults.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultSpeciesName, ByProjectMethodThenNumbered) {
    struct Case {
        TProjectMethod method;
        QStringList names; // k = 0, 1, ...
    };
    // Each list runs past its method's fixed names, so the fall-back to numbering is checked too.
    const Case cases[] = {
        {pmNumbered, {"0", "1", "2", "3", "4", "5"}},
        {pmArsenic, {"AsIII", "DMA", "MMA", "AsV", "4", "5"}},
        {pmSelenium, {"SeCyS", "SeMet", "SeEt", "SeIV", "SeVI", "5"}},
        {pmMercury, {"Hg2+", "MMC", "EMC", "MeHgCl", "EtHgCl", "5", "6"}},
    };
    for (const Case& c : cases)
        for (int k = 0; k < c.names.size(); ++k)
            EXPECT_EQ(DefaultSpeciesName(c.method, k), c.names[k]) << c.method << " k=" << k;
}

TEST(DefaultSpeciesColour, CyclesThroughFiveColours) {
    // 0x00BBGGRR: green, red, yellow, blue, aqua.
    const std::uint32_t expected[] = {0x00FF00, 0x0000FF, 0x00FFFF, 0xFF0000, 0xFFFF00, 0x00FF00};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(DefaultSpeciesColour(k), expected[k]) << "k=" << k;
}

} // namespace
