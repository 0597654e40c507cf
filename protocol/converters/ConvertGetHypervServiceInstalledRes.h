#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_HYPERV_SERVICE_INSTALLED": whether the hypervisor service is installed.
class ConvertGetHypervServiceInstalledRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetHypervServiceInstalledRes(QObject *parent = nullptr);
};
