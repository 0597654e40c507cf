#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COMSETTING_SEARCH_TYPE": stores which COM ports the agent searches.
class ComSettingSetComSearchTypeAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingSetComSearchTypeAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
