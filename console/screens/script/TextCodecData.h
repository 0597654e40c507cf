/*
 * Exposes the ordered character sets to QML both as names and as codec objects.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QTextCodec;

// The character-set list for QML ("TextCodecData" 1.0).
class TextCodecData : public QObject
{
    Q_OBJECT
public:
    explicit TextCodecData(QObject *parent = nullptr);

    Q_INVOKABLE QStringList getStrTextCodecList() const;
    // Qt owns the codecs; callers must not delete them.
    Q_INVOKABLE QList<QTextCodec *> getTextCodecList() const;
};
