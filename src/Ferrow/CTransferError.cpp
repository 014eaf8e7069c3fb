/*
 * Hands the place and code to CVexaError and keeps one extra value, -1 when the caller gives none.
 */
#include "Ferrow/CTransferError.h"

CTransferError::CTransferError(const wchar_t* sourceFile, int32_t line, int32_t code)
    : CTransferError(sourceFile, line, code, -1) {}

CTransferError::CTransferError(const wchar_t* sourceFile, int32_t line, int32_t code, int32_t value)
    : CVexaError(sourceFile, line, code), m_value(value) {}
