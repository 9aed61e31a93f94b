#pragma once

#include "ProjectModel.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Names of the project methods in the order of their values, as the project dialogs list them.
QStringList ProjectMethodNames();

// Name a species gets when its first integration point is placed; k counts from 0.
QString DefaultSpeciesName(TProjectMethod method, int k);

// Colour (0x00BBGGRR) a species gets when started: green, red, yellow, blue, aqua, repeating.
std::uint32_t DefaultSpeciesColour(int k);
