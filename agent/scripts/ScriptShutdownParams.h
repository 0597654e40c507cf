#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The values that replace the placeholders of a dialogue file: "u1", "p1"
// (general user and password), "u2", "p2" (administrator and password).
class ScriptShutdownParams : public QObject
{
    Q_OBJECT

public:
    explicit ScriptShutdownParams(QObject *parent = nullptr);
    // Copies are plain values without a parent: a parent would delete a copy
    // that lives by value in another object.
    ScriptShutdownParams(const ScriptShutdownParams &other);
    ScriptShutdownParams &operator=(const ScriptShutdownParams &other);

    bool isExist(const QString &key) const;
    // Every value that is not empty, for masking them in logged text.
    QStringList secretValues() const;

public slots:
    void setParam(const QString &key, const QString &value);
    // An absent name gives an empty text.
    QString getParam(const QString &key) const;

private:
    QMap<QString, QString> m_params;
};
