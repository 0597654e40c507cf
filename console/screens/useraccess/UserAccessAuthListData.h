#pragma once

#include <QString>

// One account of the account table: texts only.
struct UserAccessAuthListData
{
    QString loginID;
    QString accessAuth; // the translated kind of access
    QString modifible;  // "1" for the built-in administrator, else "0"
};
