#include "CGenericUPSModel.h"

#include "CFSDefine.h"

#include <memory>

namespace kups {

CGenericUPSModel::CGenericUPSModel(const char *name) : m_name(name ? name : "") {}

bool CGenericUPSModel::isSupported(const char *condition)
{
    std::unique_ptr<IOperator<bool>> checker(CFSDefine::createChecker(this, condition));
    return checker && checker->doOperation();
}

} // namespace kups
