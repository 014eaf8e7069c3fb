#include "udf/model/FileDataError.h"

#include "Ferrow/CTransferFileError.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

// Hosts tell these failures apart by source and line, as they always have.
constexpr const wchar_t* kSource = L"CFileItemDataSource";
constexpr int32_t kLine = 107;
constexpr int32_t kCode = -65;

}  // namespace

void AddFileDataError(uint32_t systemError, const std::wstring& fileName) {
  ERRAdd(CTransferFileError(kSource, kLine, kCode, systemError, fileName.c_str()));
}

}  // namespace udf
