#pragma once

#include <QString>

// One line of the user access log: when, and what happened to which account.
struct UserAccessLogData
{
    QString date;
    QString content;
};
