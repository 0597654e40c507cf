#pragma once

#include <QString>

// Why a connect to an agent failed, from its result, in the user's language.
QString connectFailureReason(int result);
