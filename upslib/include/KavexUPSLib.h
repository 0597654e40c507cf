/* The C interface of libKavexUPSLib: enumerations, name tables and the ut_ functions. */
#ifndef KAVEXUPSLIB_H
#define KAVEXUPSLIB_H

#include "UTRecords.h"
#include "UTResultCodes.h"

#include <stdbool.h>
#include <stdint.h>

#define UT_EXPORT __attribute__((visibility("default")))

/* The longest a call waits for the UPS's reply to a command it wrote; a
   call that ends with no reply may still have been taken by the UPS. */
#define UT_REPLY_WAIT_MS 5000

/* The numbers are part of the binary interface and also index ENUM_UPS_DEVICE_TYPE, so add new
   values at the end and extend the table with them. */
typedef enum UPS_DEVICE_TYPE
{
    UPS_DEVICE_AUTO = 0,
    UPS_DEVICE_USB_ONLY = 1,
    UPS_DEVICE_COM_ONLY = 2,
    UPS_DEVICE_PIPE_ONLY = 3,
    UPS_DEVICE_COM_USB_PIPE = 4,
    UPS_DEVICE_USB_COM_PIPE = 5
} UPS_DEVICE_TYPE;

/* Travels as a plain uint32_t in UPS_STATUS_SET.upsStatus, so check that a value is at most 9
   before using it as an index into ENUM_UPS_STATUS. */
typedef enum UPS_STATUS
{
    UPS_STATUS_NORMAL = 0,
    UPS_STATUS_TEST_FAIL = 1,
    UPS_STATUS_TESTING = 2,
    UPS_STATUS_BACKUP = 3,
    UPS_STATUS_ABNORMAL = 4,
    UPS_STATUS_SHUTDOWN = 5,
    UPS_STATUS_WAITING_REBOOT = 6,
    UPS_STATUS_WAITING_SHUTDOWN = 7,
    UPS_STATUS_STANDBY = 8,
    UPS_STATUS_CONNECTION_ERROR = 9
} UPS_STATUS;

/* Reported separately from UPS_STATUS, in UPS_STATUS_SET.batteryStatus; the two enumerations
   number similar words differently, for example ABNORMAL is 5 here and 4 there. */
typedef enum BATTERY_STATUS
{
    BATTERY_STATUS_NORMAL = 0,
    BATTERY_STATUS_DISCHARGING = 1,
    BATTERY_STATUS_CHARGING = 2,
    BATTERY_STATUS_OVERLIFE = 3,
    BATTERY_STATUS_WEAK = 4,
    BATTERY_STATUS_ABNORMAL = 5,
    BATTERY_STATUS_TESTING = 6,
    BATTERY_STATUS_LOW = 7,
    BATTERY_STATUS_DISCONNECTED = 8
} BATTERY_STATUS;

/* Zero is the cancel request, so a zero-initialised variable passed to ut_Shutdown asks for a
   cancel, not for a shutdown. */
typedef enum UPS_SHUTDOWN_TYPE
{
    UPS_SHUTDOWN_CANCEL = 0,
    UPS_SHUTDOWN_UNTIL_RECOVER = 1,
    UPS_SHUTDOWN_WAIT_ONETIME_FAIL = 2,
    UPS_SHUTDOWN_INFINITE = 3,
    UPS_SHUTDOWN_SCHEDULED_REBOOT = 4,
    UPS_SHUTDOWN_OUTLET_B = 5,
    UPS_SHUTDOWN_OUTLET_C = 6
} UPS_SHUTDOWN_TYPE;

typedef enum UPS_TEST_TYPE
{
    UPS_TEST_BUZZER = 0,
    UPS_TEST_FUNCTION = 1,
    UPS_TEST_LED = 2
} UPS_TEST_TYPE;

/* The low bits select the outlet (1, 2 or 4) and 16 marks a start: starting outlet B is 16 + 2 =
   18, while stopping it is 2. The values are sparse, so unlike the other enumerations here this
   one has no name table. */
typedef enum CONTROL_OUTLET_TYPE
{
    CONTROL_OUTLET_A_STOP = 1,
    CONTROL_OUTLET_B_STOP = 2,
    CONTROL_OUTLET_C_STOP = 4,
    CONTROL_OUTLET_A_START = 17,
    CONTROL_OUTLET_B_START = 18,
    CONTROL_OUTLET_C_START = 20
} CONTROL_OUTLET_TYPE;

/* Name tables, indexed by the enumerator's value. Defined in every includer, so the
   shared library exports nothing but the ut_ functions. */
static const char *const ENUM_UPS_DEVICE_TYPE[] __attribute__((unused)) = {
    "UPS_DEVICE_AUTO",      "UPS_DEVICE_USB_ONLY",     "UPS_DEVICE_COM_ONLY",
    "UPS_DEVICE_PIPE_ONLY", "UPS_DEVICE_COM_USB_PIPE", "UPS_DEVICE_USB_COM_PIPE"};
/* Ten names for values 0 to 9, with no closing null, so a loop must be bounded by the array size
   and not by a sentinel. */
static const char *const ENUM_UPS_STATUS[] __attribute__((unused)) = {
    "UPS_STATUS_NORMAL",          "UPS_STATUS_TEST_FAIL",        "UPS_STATUS_TESTING",
    "UPS_STATUS_BACKUP",          "UPS_STATUS_ABNORMAL",         "UPS_STATUS_SHUTDOWN",
    "UPS_STATUS_WAITING_REBOOT",  "UPS_STATUS_WAITING_SHUTDOWN", "UPS_STATUS_STANDBY",
    "UPS_STATUS_CONNECTION_ERROR"};
/* The null at index 9 ends a scan; it is not a name, so valid values stop at 8. */
static const char *const ENUM_BATTERY_STATUS[]
    __attribute__((unused)) = {"BATTERY_STATUS_NORMAL",       "BATTERY_STATUS_DISCHARGING",
                               "BATTERY_STATUS_CHARGING",     "BATTERY_STATUS_OVERLIFE",
                               "BATTERY_STATUS_WEAK",         "BATTERY_STATUS_ABNORMAL",
                               "BATTERY_STATUS_TESTING",      "BATTERY_STATUS_LOW",
                               "BATTERY_STATUS_DISCONNECTED", 0};
/* Order must follow the enumerator values: entry 4 is "UPS_SHUTDOWN_SCHEDULED_REBOOT" because that
   enumerator is 4. The null sits at index 7. */
static const char *const ENUM_UPS_SHUTDOWN_TYPE[]
    __attribute__((unused)) = {"UPS_SHUTDOWN_CANCEL",
                               "UPS_SHUTDOWN_UNTIL_RECOVER",
                               "UPS_SHUTDOWN_WAIT_ONETIME_FAIL",
                               "UPS_SHUTDOWN_INFINITE",
                               "UPS_SHUTDOWN_SCHEDULED_REBOOT",
                               "UPS_SHUTDOWN_OUTLET_B",
                               "UPS_SHUTDOWN_OUTLET_C",
                               0};
static const char *const ENUM_UPS_TEST_TYPE[]
    __attribute__((unused)) = {"UPS_TEST_BUZZER", "UPS_TEST_FUNCTION", "UPS_TEST_LED", 0};
/* Not tied to an enumeration: a null-terminated list of seven key strings, to be walked until the
   null. */
static const char *const InfoKeyTable[]
    __attribute__((unused)) = {"MODEL",      "SERIAL",         "ABNORMAL_LOG",   "INPUT_LOG",
                               "OUTPUT_LOG", "OPERATING_TIME", "BACKUP_COUNTER", 0};

#ifdef __cplusplus
extern "C" {
#endif

/* The size is read as the capacity and, when that is too small, overwritten with the bytes needed,
   terminator included. Neither pointer may be null. */
UT_EXPORT int32_t ut_VersionInfo(char *buffer, unsigned long *size);
UT_EXPORT int32_t ut_ListDevice(char *buffer, unsigned long *size, UPS_DEVICE_TYPE type);
UT_EXPORT int32_t ut_AutoConnect(void **handle, UPS_DEVICE_TYPE type);
UT_EXPORT int32_t ut_OpenConnection(void **handle, const char *deviceName);
UT_EXPORT int32_t ut_CloseConnection(void *handle);
UT_EXPORT int32_t ut_GetConnectionType(void *handle, char *buffer, unsigned long *size);
/* The command is passed as a C string, so it cannot contain an embedded zero byte. */
UT_EXPORT int32_t ut_SendRawCmd(void *handle, const char *command, char *buffer,
                                unsigned long *size, bool flag);
UT_EXPORT int32_t ut_GetUPSStatus(void *handle, UPS_STATUS_SET *status);
/* The only status call with an input record as well: conf is const and supplied by the caller,
   while range receives the result. */
UT_EXPORT int32_t ut_GetUPSStatusRange(void *handle, UPS_STATUS_RANGE_SET *range,
                                       const UPS_STATUS_RANGE_CONF *conf);
UT_EXPORT int32_t ut_GetUPSExtraStatus(void *handle, UPS_EXTRA_STATUS_SET *status);
UT_EXPORT int32_t ut_GetUPSAbnormalStatus(void *handle, UPS_ABNORMAL_STATUS_SET *status);
UT_EXPORT int32_t ut_GetAttribute(void *handle, const char *key, UPS_ATTRIBUTE *attribute);
UT_EXPORT int32_t ut_GetProperty(void *handle, const char *key, char *buffer, unsigned long *size);
UT_EXPORT int32_t ut_SetProperty(void *handle, const char *key, const char *value);
UT_EXPORT int32_t ut_Shutdown(void *handle, UPS_SHUTDOWN_TYPE type, unsigned int delay,
                              unsigned int restart);
UT_EXPORT int32_t ut_Test(void *handle, UPS_TEST_TYPE type, const char *value);
UT_EXPORT int32_t ut_ControlOutlet(void *handle, CONTROL_OUTLET_TYPE type);
/* The size must be set before the call, since the whole buffer is cleared to that length first. */
UT_EXPORT int32_t ut_GetUPSInfoList(void *handle, char *buffer, unsigned long *size);
/* This and ut_StopEngine return UT_ERR_NOT_SUPPORTED for every handle. */
UT_EXPORT int32_t ut_StartEngine(void *handle);
UT_EXPORT int32_t ut_StopEngine(void *handle);

#ifdef __cplusplus
}
#endif

#endif
