/*
 * Turns a pending interrupt signal into the 1 or 0 the generator expects.
 */
#include "host/CHostProgress.h"

#include "host/Interruption.h"

int CHostProgress::IsAborted() { return InterruptSignal() != 0 ? 1 : 0; }
