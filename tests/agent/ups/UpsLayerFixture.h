#pragma once

#include "CommonDirUtils.h"
#include "FakeUtLibrary.h"
#include "UPSDllUtils.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <string>
#include <vector>

// Shared set-up of the device-layer tests: a private data root with the UPS debug
// log's detail messages switched on, and a scripted UPS on the fake ut_ interface.
namespace UpsLayerFixture {

constexpr uint32_t RW = 0x3; // readable and writable
constexpr uint32_t RO = 0x2;
constexpr uint32_t MINUTES = UPS_ATTRIBUTE::UPS_VALUE_MINUTES;

// Call once, first thing in initTestCase, before the debug log is first used.
inline void makeRoot(QTemporaryDir &root)
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    const std::string ini = CommonDirUtils::instance()->getIniDir();
    QFile param(
        QString::fromStdString(CommonDirUtils::instance()->concatPath(ini, "UPSParam.ini")));
    QVERIFY(param.open(QIODevice::WriteOnly));
    param.write("[UPS_PARAM]\nPARAM_OUTPUT_INFO_LOG=1\nPARAM_OUTPUT_DEV_LOG=1\n");
}

// Today's day file of the UPS debug log.
inline QString debugLog()
{
    const std::string dir = CommonDirUtils::instance()->getLogDir();
    const QString name = "UPSController" + QDate::currentDate().toString("MMdd") + ".txt";
    QFile file(QString::fromStdString(dir) + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A UPS on line with a full set of keys: model UPS700, serial AB1234, switchable
// outlets B and C, delays in the minute notation with both short forms allowed.
inline FakeUpsUnit &standardUnit(const std::string &device = "COM:/dev/ttyS0")
{
    FakeUpsUnit &unit = FakeUtLibrary::instance().unit(device);
    unit = FakeUpsUnit();
    unit.setKey("MODEL", RO, "UPS700");
    unit.setKey("SERIAL", RO, "AB1234");
    unit.setKey("COLD_START", RW, "1");
    unit.setKey("MAX_BACKUP_TIME", RW, "0000");
    unit.setKey("FUNCTION_TEST", RW, "0");
    unit.setKey("BATTERY_LIFE_TEST", RW, "1");
    unit.setKey("DELAY_START", RW, "010");
    unit.setKey("REBOOT_BATTERY_LEVEL", RW, "000");
    unit.setKey("AUTO_REBOOT", RW, "1");
    for (const char *key :
         {"ON_A_DELAY", "ON_B_DELAY", "ON_C_DELAY", "OFF_A_DELAY", "OFF_B_DELAY", "OFF_C_DELAY"})
        unit.setKey(key, RW | 0x4000 | 0x8000, "01", MINUTES, "00,30", 2);
    unit.setKey("UPS_INSTALLATION", RW, "20200101");
    unit.setKey("BATTERY_REPLACE", RW, "20230101");
    unit.setKey("RTC", RO, "2024/01/01 00:00:00");
    unit.setKey("OUTLET_A_ONOFF", RO, "1");
    unit.setKey("OUTLET_B_ONOFF", RW, "1");
    unit.setKey("OUTLET_C_ONOFF", RW, "1");
    unit.setKey("OPERATING_TIME", RO, "1200");
    unit.setKey("BACKUP_COUNTER", RO, "3");
    unit.setKey("BATTERY_UNIT", RO, "1");
    unit.setKey("ABNORMAL_LOG", RO, "E01");
    unit.setKey("INPUT_LOG", RO, "I02");
    unit.setKey("OUTPUT_LOG", RO, "O03");
    unit.setKey("BUZZER", RW, "0", UPS_ATTRIBUTE::UPS_VALUE_LIST,
                "0:BuzzerOn,1:OFF@BatterMode,2:BuzzerOff");
    unit.setKey("INPUT_SENSITIVITY", RW, "1", UPS_ATTRIBUTE::UPS_VALUE_LIST,
                "1:NormalVS,2:LowVS,3:HighVS");
    unit.setKey("OUTPUT_VOLTAGE", RW, "100", UPS_ATTRIBUTE::UPS_VALUE_LIST, "100:100V,120:120V");
    unit.status.upsStatus = UPS_STATUS_NORMAL;
    unit.status.batteryStatus = BATTERY_STATUS_NORMAL;
    unit.status.inputVoltage = 1000;
    unit.status.remainingTime = 30;
    unit.status.batteryLevel = 100;
    unit.range.inputVoltage = 1000;
    unit.range.outputFrequency = 500;
    return unit;
}

// Opens the scripted device as the opening worker would and lets the layer adopt it.
inline void adopt(UPSDllUtils &layer, const std::string &device = "COM:/dev/ttyS0")
{
    void *handle = nullptr;
    QCOMPARE(ut_OpenConnection(&handle, device.c_str()), 0);
    layer.setEventLogModelName(FakeUtLibrary::instance().unit(device).properties["MODEL"], device);
    layer.initUpsInfo(handle);
    layer.setConnectStatus(UPS_CONNECT_CONNECTED);
}

inline QStringList toQt(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << QString::fromStdString(text);
    return list;
}

inline QList<int> toQt(const std::vector<int> &ids)
{
    return QList<int>(ids.begin(), ids.end());
}

} // namespace UpsLayerFixture
