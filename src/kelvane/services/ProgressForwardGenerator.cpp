#include "kelvane/services/ProgressForwardGenerator.h"

bool ProgressForwardGenerator::ReportProgress(uint32_t) { return true; }
