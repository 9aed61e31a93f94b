/*
 * Tests parseStartArguments, which takes at most one sequence file and an optional "--capture"
 * project from the command line, and reports in refused the first argument it does not accept. The
 * project is trimmed and cut to 100 characters. A missing or blank project, a project containing a
 * slash or a question mark, a second sequence and an unknown option are each refused.
 */
#include "StartArguments.h"

#include <gtest/gtest.h>

using namespace orvi::autosampler;

namespace {

TEST(StartArguments, aSequenceAndACaptureProjectOrTheFirstArgumentNotUnderstood) {
    const QString longName = QString(120, 'p');
    const struct {
        QStringList args;
        const char* sequence;
        QString project;
        const char* refused;
    } cases[] = {
        {{}, "", "", ""},
        {{"Sequences/Arsenic example.asq"}, "Sequences/Arsenic example.asq", "", ""},
        {{"--capture", " River ", "a.asq"}, "a.asq", "River", ""},
        {{"a.asq", "--capture", longName}, "a.asq", longName.left(100), ""},
        {{"--capture"}, "", "", "--capture"},
        {{"--capture", "   "}, "", "", "   "},
        {{"--capture", "a/b"}, "", "", "a/b"},
        {{"--capture", "x?"}, "", "", "x?"},
        {{"a.asq", "b.asq"}, "a.asq", "", "b.asq"},
        {{"--versoin"}, "", "", "--versoin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const StartArguments parsed = parseStartArguments(c.args);
        EXPECT_EQ(parsed.sequence, c.sequence);
        // When an argument is refused, the project is not compared.
        if (!*c.refused) {
            EXPECT_EQ(parsed.project, c.project);
        }
        EXPECT_EQ(parsed.refused, c.refused);
    }
}

} // namespace
