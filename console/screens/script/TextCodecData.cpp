/*
 * Forwards both calls to the shared ordering functions, so names and codecs come in the same
 * order.
 */
#include "script/TextCodecData.h"

#include "script/TextCodecOrder.h"

TextCodecData::TextCodecData(QObject *parent) : QObject(parent) {}

QStringList TextCodecData::getStrTextCodecList() const
{
    return orderedTextCodecNames();
}

QList<QTextCodec *> TextCodecData::getTextCodecList() const
{
    return orderedTextCodecs();
}
