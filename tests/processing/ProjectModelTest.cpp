/*
 * Exercises the Project model's bookkeeping. Removing a species or a standard shifts later entries
 * and their per-species results up. Resizing grows arrays with zeroed entries. Baseline choices
 * list three fixed names and then the complete species. MethodLabelsOf turns instrument codes into
 * display text. The threeSpecies fixture is rebuilt for every case, so each mutation starts from
 * the same state.
 */
#include "ProjectModel.h"

#include "MethodLabels.h"

#include <gtest/gtest.h>

namespace {

// Species "A", "B", "C" complete, with concentrations 1, 2, 3 in standard 0 and sample
// concentrations 10, 20, 30; optionally "D" started but not complete.
Project threeSpecies(bool halfDefined) {
    // Room for 5 species, 2 standards and 2 samples; only the first four species slots are filled,
    // so the fifth stays blank.
    Project project(QString(), ProjectLimits{5, 2, 2});
    const QString names[] = {"A", "B", "C", "D"};
    for (int k = 0; k < 4; ++k) {
        project.Species[k].Name = names[k];
        // D is started only when asked for and is never complete, which is what makes it half
        // defined.
        project.Species[k].Started = k < 3 || halfDefined;
        project.Species[k].Complete = k < 3;
        if (k < 3) {
            project.Standards[0].Results[k].Concentration = k + 1;
            project.Samples[0].Results[k].Concentration = 10 * (k + 1);
        }
    }
    // The count covers only the complete species; a half-defined D sits past it.
    project.SpeciesCount = 3;
    project.StandardCount = 1;
    project.SampleCount = 1;
    return project;
}

QStringList startedNames(const Project& project) {
    QStringList names;
    for (const TSpeciesRec& species : project.Species)
        if (species.Started)
            names << species.Name;
    return names;
}

TEST(DeleteSpecies, LaterSpeciesAndTheirResultsMoveUp) {
    struct Case {
        const char* name;
        bool halfDefined;
        int k;
        QString refusal;
        QStringList remaining;
        int count;
        std::vector<double> concentrations;
    };
    // Deleting A moves B, C and their concentrations into slots 0 and 1 and zeroes slot 2.
    // Deleting B is refused while D is half defined, and nothing changes. Deleting D itself
    // succeeds and leaves the count at 3.
    const Case cases[] = {
        {"first of three", false, 0, "", {"B", "C"}, 2, {2, 3, 0}},
        {"last of three", false, 2, "", {"A", "B"}, 2, {1, 2, 0}},
        {"while another is half defined",
         true,
         1,
         "You must first complete or remove Species: \"D\"",
         {"A", "B", "C", "D"},
         3,
         {1, 2, 3}},
        {"the half-defined one", true, 3, "", {"A", "B", "C"}, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Project project = threeSpecies(c.halfDefined);
        EXPECT_EQ(project.DeleteSpecies(c.k), c.refusal) << c.name;
        EXPECT_EQ(startedNames(project), c.remaining) << c.name;
        EXPECT_EQ(project.SpeciesCount, c.count) << c.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(project.Standards[0].Results[k].Concentration, c.concentrations[k])
                << c.name << " k=" << k;
            EXPECT_EQ(project.Samples[0].Results[k].Concentration, 10 * c.concentrations[k])
                << c.name << " k=" << k;
        }
        // Baseline choices start with three fixed entries, so from index 3 on they must match the
        // complete species names; mid(0, count) drops the half-defined D.
        EXPECT_EQ(project.BaselineTypes().mid(3), c.remaining.mid(0, c.count)) << c.name;
    }
}

TEST(BaselineTypePosition, PlacesOfTheChoicesWithTheHalfDefinedSpeciesLeftOut) {
    const Project project = threeSpecies(true);
    const struct {
        QString type;
        int position;
    } cases[] = {
        {"Average", 0}, {"Start Point", 1}, {"Finish Point", 2}, {"A", 3}, {"B", 4}, {"C", 5},
        {"D", -1},      {"", -1},           {"average", -1},
    };
    // Matching is exact: lower-case average, the empty string and the half-defined D all give -1.
    for (const auto& c : cases)
        EXPECT_EQ(project.BaselineTypePosition(c.type), c.position) << c.type.toStdString();
}

TEST(RemoveStandardEntry, FollowingStandardsMoveUp) {
    Project project(QString(), ProjectLimits{2, 3, 1});
    for (int i = 0; i < 3; ++i) {
        project.Standards[i].FileName = QString("Std%1.sgf").arg(i + 1);
        project.Standards[i].Results[1].Concentration = i + 1;
    }
    project.StandardCount = 3;
    project.CurrentStandard = 1;
    // Removing standard 0 while standard 1 is current resets the current selection to -1, as
    // checked below.
    project.RemoveStandardEntry(0);
    EXPECT_EQ(project.StandardCount, 2);
    EXPECT_EQ(project.CurrentStandard, -1);
    EXPECT_EQ(project.Standards[0].FileName, "Std2.sgf");
    EXPECT_EQ(project.Standards[1].Results[1].Concentration, 3);
    // The freed last slot is emptied but keeps a Results array sized for the 2 species, with zero
    // concentration.
    EXPECT_TRUE(project.Standards[2].FileName.isEmpty());
    EXPECT_EQ(project.Standards[2].Results.size(), 2u);
    EXPECT_EQ(project.Standards[2].Results[1].Concentration, 0);
}

TEST(Resize, NewEntriesAreZeroAndResultsFollowTheSpecies) {
    Project project = threeSpecies(false);
    // Growing to 6 species resizes every standard's Results, including the newly added standard 2,
    // while existing concentrations are kept.
    project.Resize({6, 3, 2});
    EXPECT_EQ(project.Species.size(), 6u);
    EXPECT_EQ(project.Standards.size(), 3u);
    EXPECT_EQ(project.Standards[2].Results.size(), 6u);
    EXPECT_EQ(project.Standards[0].Results[2].Concentration, 3) << "kept";
    EXPECT_EQ(project.Standards[0].Results[5].Concentration, 0) << "new";
}

TEST(MethodLabelsOf, NamesGainAndModeAndPumpsInPercent) {
    struct Case {
        std::int32_t gain, mode;
        std::optional<QString> gainText, modeText;
    };
    // Gain codes 0 to 3 map to 1, 10, 100 and 1000, and mode codes 0 to 2 map to named modes;
    // codes outside those give no text. Pump values are shown as given with a percent sign,
    // negative ones included.
    const Case cases[] = {
        {0, 0, "1", "Ratio"},
        {1, 1, "10", "Reference"},
        {2, 2, "100", "Emission"},
        {3, 0, "1000", "Ratio"},
        {4, 3, {}, {}},
        {-1, -1, {}, {}},
    };
    for (const Case& c : cases) {
        TInstrumentSettings settings;
        settings.Gain = c.gain;
        settings.Mode = c.mode;
        settings.Pump1 = 45;
        settings.Pump2 = -99;
        const MethodLabels labels = MethodLabelsOf(settings);
        EXPECT_EQ(labels.Gain, c.gainText) << "gain " << c.gain;
        EXPECT_EQ(labels.Mode, c.modeText) << "mode " << c.mode;
        EXPECT_EQ(labels.Pump1, "45%");
        EXPECT_EQ(labels.Pump2, "-99%");
    }
}

} // namespace
