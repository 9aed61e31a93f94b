#pragma once

#include <QHash>
#include <QIcon>

// The images of the sequence grid's status column, by their indexes 18 (executing), 19 (aborted)
// and 20 (finished or checked).
QHash<int, QIcon> sequenceStatusIcons();
