/*
 * Table tests of three pure text helpers: normaliseLineBreaks, qtFileFilter and bareSuffix. Each
 * case gives a name, an input and the expected output. The name is attached to any failure, so one
 * table reports every case that goes wrong.
 */
#include "DialogText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    QString given;
    QString expected;
};

// Pairs of CR and LF in either order count as one break, and a lone CR or LF counts as one.
// "\r\n\n" gives two breaks, while "\r\r" and "\n\n" each give two. Other text is kept as it is.
TEST(DialogText, EachWindowsLineBreakBecomesOneBreak) {
    const TextCase cases[] = {
        {"LF CR pair", "File already exists\n\rDo you want to overwrite the file ?",
         "File already exists\nDo you want to overwrite the file ?"},
        {"two LF CR pairs make a blank line", "Press OK to start analysis\n\r\n\rNote: lamp",
         "Press OK to start analysis\n\nNote: lamp"},
        {"CR LF pair", "Delete the following file?\r\n/data/a.smf",
         "Delete the following file?\n/data/a.smf"},
        {"lone CR", "maximum number have been opened.\rYou can change",
         "maximum number have been opened.\nYou can change"},
        {"CR LF then LF", "Please Do the following:\r\n\n1 - Check",
         "Please Do the following:\n\n1 - Check"},
        {"repeated CR is two breaks", "a\r\rb", "a\n\nb"},
        {"repeated LF is two breaks", "a\n\nb", "a\n\nb"},
        {"break at both ends", "\r\nText\n\r", "\nText\n"},
        {"odd spacing kept", "Analysis gas absent ! ", "Analysis gas absent ! "},
        {"empty", "", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(orvi::normaliseLineBreaks(c.given), c.expected) << c.name;
}

TEST(DialogText, WindowsFiltersBecomeQtFilters) {
    // A Windows filter alternates description and pattern, separated by "|". A description without
    // its pattern gains it in parentheses, several patterns joined by ";" become space-separated,
    // filters are joined by ";;", and a filter already in Qt form is left alone.
    const TextCase cases[] = {
        {"description names the pattern", "Bitmaps (*.bmp)|*.bmp", "Bitmaps (*.bmp)"},
        {"description without pattern", "Sequence file|*.asq", "Sequence file (*.asq)"},
        {"leading blank", " Method Files (*.smf)|*.smf", "Method Files (*.smf)"},
        {"several filters", "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|PDF (*.pdf)|*.pdf",
         "Bitmap (*.bmp);;JPEG (*.jpg);;PDF (*.pdf)"},
        {"several patterns", "Images|*.bmp;*.jpg", "Images (*.bmp *.jpg)"},
        {"Qt filter untouched", "Methods (*.smf);;All files (*)", "Methods (*.smf);;All files (*)"},
        {"empty", "", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(orvi::qtFileFilter(c.given), c.expected) << c.name;
}

TEST(DialogText, SuffixWithoutWildcardOrDot) {
    // A leading "*." or "." is removed, and a bare or empty suffix comes back unchanged.
    const TextCase cases[] = {
        {"wildcard", "*.smf", "smf"},
        {"dot", ".sgf", "sgf"},
        {"bare", "bmp", "bmp"},
        {"none", "", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(orvi::bareSuffix(c.given), c.expected) << c.name;
}

} // namespace
