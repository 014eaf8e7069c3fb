#include "udf/creator/CFixateSectors.h"

bool CFixateSectors::Fixate() { return true; }
