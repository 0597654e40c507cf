/*
 * Evaluates left before right; a missing operand counts as false.
 */
#include "COperatorAnd.h"

namespace kups {

bool COperatorAnd::doOperation()
{
    if (!m_left || !m_left->doOperation())
        return false;
    return m_right && m_right->doOperation();
}

} // namespace kups
