/*
 * Passes the serial flag to the base; the body holds only reserved bytes.
 */
#include "udf/descriptors/CUDF_TerminatingDescriptor.h"

CUDF_TerminatingDescriptor::CUDF_TerminatingDescriptor(int serialFlag)
    : CUDF_FixedDescriptor(serialFlag) {}
