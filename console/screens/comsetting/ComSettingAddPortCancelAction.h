/*
 * Derives from ComSettingAction just for the run check and the toast; none of its requests are
 * used.
 */
#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_ADD_PORT_CANCEL": only confirms the cancelled dialog.
class ComSettingAddPortCancelAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingAddPortCancelAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
