/*
 * Keeps the values in one map by name; TerminalBot hands them to the parser and masks its log
 * lines with secretValues().
 */
#include "ScriptShutdownParams.h"

#include <QStringList>

ScriptShutdownParams::ScriptShutdownParams(QObject *parent) : QObject(parent) {}

ScriptShutdownParams::ScriptShutdownParams(const ScriptShutdownParams &other)
    : QObject(nullptr), m_params(other.m_params)
{
}

// Only the map is assigned; this object keeps its own parent and connections.
ScriptShutdownParams &ScriptShutdownParams::operator=(const ScriptShutdownParams &other)
{
    m_params = other.m_params;
    return *this;
}

bool ScriptShutdownParams::isExist(const QString &key) const
{
    return m_params.contains(key);
}

QStringList ScriptShutdownParams::secretValues() const
{
    QStringList values;
    for (const QString &value : m_params) {
        // User names are collected along with passwords, so both are masked.
        if (!value.isEmpty())
            values << value;
    }
    return values;
}

void ScriptShutdownParams::setParam(const QString &key, const QString &value)
{
    m_params.insert(key, value);
}

QString ScriptShutdownParams::getParam(const QString &key) const
{
    return m_params.value(key);
}
