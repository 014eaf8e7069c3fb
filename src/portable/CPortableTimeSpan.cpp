/*
 * Folds four signed parts into seconds: 1 day and 2 hours give 93600.
 */
#include "portable/CPortableTimeSpan.h"

CPortableTimeSpan::CPortableTimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
    : m_seconds(((int64_t{days} * 24 + hours) * 60 + minutes) * 60 + seconds) {}
