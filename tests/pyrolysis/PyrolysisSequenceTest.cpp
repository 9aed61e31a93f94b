/*
 * Exercises the pure stage functions with hand-worked cases. stageProgram turns one grid row and
 * the previous stage's temperature into set point, ramp rate, ramp switch and soak time.
 * sequenceValid and sequenceMinutes judge and total the five rows. commaText and splitCommaText
 * convert rows to and from the ini text. tuningSectionName names parameter sections, and the
 * panel's keyAccepted filters grid keys.
 */
#include "PyrolysisSequence.h"

#include "PyrolysisPanel.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace orvi::pyrolysis;

// Hand-worked stages: the ramp is (set point - previous) x (60 div ramp minutes) in degrees per
// hour, then taken as a 16-bit register and held to 9995.
TEST(PyrolysisStages, rampRatesSoakTimesAndSetPoints) {
    struct Case {
        const char* name;
        StageRow row;
        double previous;
        float setPoint;
        int rampRate;
        bool rampOn;
        int soakSeconds;
    };
    // Soak seconds are hold minutes times 60. Ramp off goes with a rate of 0; 60 div ramp minutes
    // is integer division. A lower set point gives a negative rate, which wraps as a 16-bit value
    // and is held to 9995. A set point above the maximum of 600 becomes 600, so from 600 the rate
    // is 0. Halves round to even: 0.5 gives 0, 1.5 gives 2. Negative temperatures are held at
    // zero.
    const Case cases[] = {
        {"450 in 5 min from 40: 410 x 12", {"450", "5", "2"}, 40, 450, 4920, true, 120},
        {"600 in 3 min from 450: 150 x 20", {"600", "3", "1"}, 450, 600, 3000, true, 60},
        {"7 min: 60 div 7 is 8, 410 x 8", {"450", "7", "1"}, 40, 450, 3280, true, 60},
        {"61 min: 60 div 61 is 0, ramp off", {"450", "61", "1"}, 40, 450, 0, false, 60},
        {"lower than the stage before: 9995", {"300", "5", "1"}, 450, 300, 9995, true, 60},
        {"above the maximum runs at the maximum", {"700", "5", "1"}, 600, 600, 0, false, 60},
        {"decimal set point: 412.5 x 12", {"452.5", "5", "0"}, 40, 452.5f, 4950, true, 0},
        {"a half rounds to even: 0.5 x 1", {"40.5", "60", "1"}, 40, 40.5f, 0, false, 60},
        {"one and a half rounds to 2", {"41.5", "60", "1"}, 40, 41.5f, 2, true, 60},
        {"below zero is held at zero", {"-20", "60", "1"}, 0, 0, 0, false, 60},
    };
    for (const Case& c : cases) {
        // 600 is the maximum temperature that set points are held to.
        const auto p = stageProgram(c.row, c.previous, 600);
        ASSERT_TRUE(p.has_value()) << c.name;
        EXPECT_EQ(p->setPoint, c.setPoint) << c.name;
        EXPECT_EQ(p->rampRate, c.rampRate) << c.name;
        EXPECT_EQ(p->rampOn, c.rampOn) << c.name;
        EXPECT_EQ(p->soakSeconds, c.soakSeconds) << c.name;
    }
}

TEST(PyrolysisStages, rowsThatCannotStart) {
    // A ramp of 0 cannot start a stage, although sequenceValid still passes such a row; empty or
    // non-numeric fields cannot either.
    const StageRow rows[] = {{"450", "0", "2"},
                             {"", "5", "2"},
                             {"hot", "5", "2"},
                             {"450", "five", "2"},
                             {"450", "5", ""}};
    for (const StageRow& r : rows)
        EXPECT_FALSE(stageProgram(r, 40, 600).has_value())
            << r.temperature.toStdString() << "," << r.rampMinutes.toStdString() << ","
            << r.holdMinutes.toStdString();
}

TEST(PyrolysisStages, validityAndTotalMinutes) {
    const StageRow empty;
    struct Case {
        const char* name;
        Sequence rows;
        bool valid;
        int minutes;
    };
    // Minutes are ramp plus hold for each row up to the first empty one. A row with text in a time
    // stops the count, but text as temperature is ignored, so both invalid cases still give 7.
    const Case cases[] = {
        {"empty first row", {empty, empty, empty, empty, empty}, false, 0},
        {"one stage", {{"450", "5", "2"}, empty, empty, empty, empty}, true, 7},
        {"two stages", {{"450", "10", "5"}, {"600", "20", "10"}, empty, empty, empty}, true, 45},
        {"ramp 0 passes", {{"450", "0", "2"}, empty, empty, empty, empty}, true, 2},
        {"rows after an empty one do not count",
         {{"450", "5", "2"}, empty, {"600", "20", "10"}, empty, empty},
         true,
         7},
        {"text in a time", {{"450", "5", "2"}, {"600", "x", "10"}, empty, empty, empty}, false, 7},
        {"text as temperature", {{"hot", "5", "2"}, empty, empty, empty, empty}, false, 7},
        {"five full stages",
         {{"100", "30", "30"},
          {"200", "30", "30"},
          {"300", "10", "5"},
          {"400", "1", "1"},
          {"450", "1", "2"}},
         true,
         140},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sequenceValid(c.rows), c.valid) << c.name;
        EXPECT_EQ(sequenceMinutes(c.rows), c.minutes) << c.name;
    }
}

TEST(PyrolysisStages, rowsAsCommaText) {
    // Items holding a blank, comma or quote are quoted with quotes doubled; numbers and empty
    // items are written as they are.
    EXPECT_EQ(commaText({"Stage 1", "450", "5", "2"}), "\"Stage 1\",450,5,2");
    EXPECT_EQ(commaText({"Stage 2", "", "", ""}), "\"Stage 2\",,,");
    EXPECT_EQ(commaText({"say \"hi\"", "a,b"}), "\"say \"\"hi\"\"\",\"a,b\"");
    struct Case {
        QString text;
        QStringList cells;
    };
    const Case cases[] = {
        {"\"Stage 1\",450,5,2", {"Stage 1", "450", "5", "2"}},
        {"\"Stage 2\",,,", {"Stage 2", "", "", ""}},
        {"\"say \"\"hi\"\"\",\"a,b\"", {"say \"hi\"", "a,b"}},
        {"Stage 1,450", {"Stage", "1", "450"}}, // an unquoted item ends at a blank
        {"450.5,7,3", {"450.5", "7", "3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommaText(c.text), c.cells) << c.text.toStdString();
}

// With the C locale the point is the separator, and general format drops a zero fraction.
TEST(PyrolysisStages, tuningSectionsAreNamedInGeneralFormat) {
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(tuningSectionName(450.0), "450");
    EXPECT_EQ(tuningSectionName(452.5), "452.5");
    EXPECT_EQ(tuningSectionName(40.0), "40");
}

TEST(PyrolysisStages, gridKeysByColumn) {
    QLocale::setDefault(QLocale::c());
    struct Case {
        int col;
        QChar key;
        QString text;
        bool accepted;
    };
    // Column 1, the temperature, takes digits and a single point; columns 2 and 3 take digits
    // only. Backspace (8) is accepted everywhere, and minus and comma nowhere.
    const Case cases[] = {
        {1, '4', "", true},  {1, '.', "", true},       {1, '.', "45.", false}, {1, '-', "", false},
        {1, 'a', "", false}, {1, QChar(8), "4", true}, {2, '5', "", true},     {2, '.', "", false},
        {3, '-', "", false}, {3, QChar(8), "", true},  {3, ',', "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPyrolysisPanel::keyAccepted(c.col, c.key, c.text), c.accepted)
            << "column " << c.col << " key " << int(c.key.unicode()) << " in \""
            << c.text.toStdString() << "\"";
}
