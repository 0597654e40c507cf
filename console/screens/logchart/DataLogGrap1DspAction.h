#pragma once

#include "common/LogRequestAction.h"

#include <QDateTime>
#include <QString>

// "ACT_DATA_LOG_GRAPH1_DSP" with "start,upsId" (start as yyyy-MM-dd
// hh:mm:ss.zzz): the voltage borders of that UPS, then every data-log record
// of that UPS from start up to now in one search (begin, read all, end), for
// the voltage chart. The data-log screen's own search stays as it was.
class DataLogGrap1DspAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogGrap1DspAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;

    // False for anything but a valid start time and a non-empty UPS id.
    static bool parseRequest(const QString &value, QDateTime *start, QString *upsId);

private:
    bool getEventLog(const QDateTime &start, const QString &upsId);
};
