#pragma once

#include <QString>

namespace orvi {
class StringGrid;
}

// The list of the open standards or samples of a tab: one column of file names, row i for
// entry i of the project's array.

// A list of one read-only column that fills its width.
void setUpChromatogramList(orvi::StringGrid& list);

// Makes a row (clamped to the list) current without raising the list's selection event, and
// returns it.
int selectListRow(orvi::StringGrid& list, int row);

// Appends a file name as the last row and makes it current, quietly as above.
void appendListRow(orvi::StringGrid& list, const QString& name);
