/* Records that libKavexUPSLib fills into caller-owned memory. */
#ifndef UTRECORDS_H
#define UTRECORDS_H

#include <stdint.h>

/* Defines the fixed-layout data that crosses the C interface. Numbers are uint32_t, even where
   they hold an enumeration, so field widths do not depend on the compiler's choice of enum size.
   Callers allocate the records and pass pointers; UPS_STATUS_RANGE_CONF is the one handed in as
   const input. Field order and size are part of the binary interface, so changing either breaks
   programs already built against it. */
#define UT_NOT_AVAILABLE 0x7FFFFFFFu

typedef struct UPS_ATTRIBUTE
{
    /* Value 6 is unused, so do not treat these as a dense table index. In C++ the names are scoped
       to UPS_ATTRIBUTE; in C they are global. */
    enum UPS_VALUE_TYPE
    {
        UPS_VALUE_LIST = 0,
        UPS_VALUE_SECONDS = 1,
        UPS_VALUE_MINUTES = 2,
        UPS_VALUE_HOURS = 3,
        UPS_VALUE_DATE = 4,
        UPS_VALUE_CLOCK = 5,
        UPS_VALUE_ENABLE = 7,
        UPS_VALUE_MEMO = 8,
        UPS_VALUE_TEXT = 9
    };
    /* Test single bits, not the whole word: 0x8003 means writable, readable and "[:]" minutes
       together. */
    uint32_t flag; /* bit 0 writable, bit 1 readable, 0x4000 "[.]" minutes, 0x8000 "[:]" minutes */
    uint32_t size;
    uint32_t type; /* UPS_VALUE_TYPE */
    char value[256];
} UPS_ATTRIBUTE;

typedef struct UPS_STATUS_RANGE_SET
{
    uint32_t inputVoltageLowError;
    uint32_t inputVoltageLowWarning;
    uint32_t inputVoltage;
    uint32_t inputVoltageHighWarning;
    uint32_t inputVoltageHighError;
    uint32_t outputVoltageLow;
    uint32_t outputVoltage;
    uint32_t outputVoltageHigh;
    uint32_t inputFrequencyLow;
    uint32_t inputFrequency;
    uint32_t inputFrequencyHigh;
    uint32_t outputFrequencyLow;
    uint32_t outputFrequency;
    uint32_t outputFrequencyHigh;
    uint32_t loadWarning;
    uint32_t loadCritical;
    uint32_t batteryLowLevel;
    uint32_t internalTemperatureHigh;
    uint32_t batteryVoltageLow;
    uint32_t batteryVoltage;
    uint32_t batteryVoltageHigh;
    uint32_t batteryTemperatureHigh;
    uint32_t inputSensitivityMode;
    uint32_t frequencySyncMode;
    uint32_t acFail;
} UPS_STATUS_RANGE_SET;

typedef struct UPS_STATUS_RANGE_CONF
{
    uint32_t reserved;
    uint32_t acFail;
    uint32_t outputVoltage;
    uint32_t frequency;
    uint32_t inputSensitivity;
    uint32_t frequencySync;
} UPS_STATUS_RANGE_CONF;

typedef struct UPS_STATUS_SET
{
    /* As 32-bit milliseconds this spans about 49.7 days. */
    uint32_t time;          /* the model's status update time, ms since library load */
    uint32_t upsStatus;     /* UPS_STATUS */
    uint32_t batteryStatus; /* BATTERY_STATUS */
    uint32_t inputVoltage;
    uint32_t outputVoltage;
    uint32_t inputFrequency;
    uint32_t outputFrequency;
    uint32_t load;
    uint32_t batteryLevel;
    uint32_t internalTemperature;
    uint32_t batteryVoltage;
    uint32_t batteryTemperature;
    uint32_t remainingTime;
} UPS_STATUS_SET;

typedef struct UPS_EXTRA_STATUS_SET
{
    uint32_t time;
    uint32_t batteryTemperature;
    uint32_t circuitTemperature;
    uint32_t batteryVoltage;
    uint32_t loadAWatt;
    uint32_t loadAVA;
    uint32_t loadBWatt;
    uint32_t loadBVA;
    uint32_t loadCWatt;
    uint32_t loadCVA;
    uint32_t loadTotalWatt;
    uint32_t loadTotalVA;
} UPS_EXTRA_STATUS_SET;

typedef struct UPS_ABNORMAL_STATUS_SET
{
    uint32_t time;
    /* Several bits can be set at once, so mask with 0x1 instead of comparing for equality. */
    uint32_t flag; /* abnormal bit word; 0x1 a communication error */
    uint32_t code; /* the UPS's own abnormal code */
} UPS_ABNORMAL_STATUS_SET;

#endif
