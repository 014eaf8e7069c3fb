#include "udf/CFixateSectors.h"

bool CFixateSectors::Fixate() { return true; }
