#pragma once

#include <QChar>

namespace orvi {

// Whether the filter-factor edit takes a typed key, judged on the value it holds now, so that
// typing can never form a factor above 64. Backspace is the character 8.
bool filterFactorKeyAccepted(int currentValue, QChar key);

} // namespace orvi
