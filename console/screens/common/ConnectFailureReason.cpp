/*
 * Turns a connect result into a sentence for the user. Known codes have a text of their own, and
 * the rest share one that carries the number. The caller must have ruled out success first, since
 * 0 has no case here.
 */
#include "common/ConnectFailureReason.h"

#include "ClientResultCodes.h"

#include <QCoreApplication>

QString connectFailureReason(int result)
{
    // The texts were first the login's; they keep its catalogue context.
    switch (result) {
    case RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT:
        return QCoreApplication::translate("LoginAction",
                                           "エージェントに到達できないか、接続が拒否されました。");
    case RETURN_ERR_COMMU_TIMEOUT:
        return QCoreApplication::translate("LoginAction",
                                           "エージェントが時間内に応答しませんでした。");
    case RETURN_ERR_COMMU_INVALID_TARGET:
        return QCoreApplication::translate("LoginAction", "接続先のアドレスが見つかりません。");
    // The number replaces %1 in the translated text, so a translation has to keep that marker.
    default:
        return QCoreApplication::translate("LoginAction", "接続できませんでした（コード %1）。")
            .arg(result);
    }
}
