#pragma once

#include "AbstractConvertCommand.h"
#include "ReplyFields.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <string>
#include <vector>

class ReplyReader;

// How a converter reads its reply.
enum class ReadingStyle
{
    // The header "RES_<name>{%n}" first: no match leaves the result as it
    // was; a match sets it at once, and it stays when a later step fails.
    TwoStep,
    // One step for the whole reply; no match sets the result to the 32-bit -1.
    OneStepMarking,
    // One step for the whole reply; no match leaves the result as it was.
    OneStepPlain,
};

// One brace group (or several) read in one step, and the items it fills.
struct ValueStep
{
    std::string format; // e.g. "{%n,%s}"
    ReplyFields fields;
};

// A converter of a reply "RES_<name>{%n}" followed by fixed value groups.
// The result is stored as a 64-bit integer, the items only when every step
// has matched; text behind the last group is not looked at. With no steps it
// is a converter of a result-only reply.
//
// Writing a converter: derive, give the constructor the reply name, the
// style and the steps, e.g.
//
//   ConvertGetLogonTimeoutRes::ConvertGetLogonTimeoutRes(QObject *parent)
//       : GroupReplyConverter("GET_LOGON_TIMEOUT", ReadingStyle::TwoStep,
//                             {{"{%n}", {{"ITEM_COM_SETTING_LOGOFF_TIME_GET",
//                                         ReplyField::Number}}}},
//                             parent) {}
//
// and register it (ReplyConverterRegistry.cpp). Replies whose reading ends
// at a negative result override endsAtResult; values that need more than a
// field kind override completeItems. A reply of records up to the end of the
// text is a ListReplyConverter.
class GroupReplyConverter : public AbstractConvertCommand
{
    Q_OBJECT
public:
    bool convert(std::string reply, CommandClass &command) override;

protected:
    GroupReplyConverter(const std::string &replyName, ReadingStyle style,
                        std::vector<ValueStep> steps, QObject *parent);

    // Two-step only: called once the header has set the result. True ends
    // the reading there as read, with the items that it put into `items`.
    virtual bool endsAtResult(qint64 result, QMap<QString, QVariant> *items) const;
    // Called with the items of a fully read reply before they are stored.
    virtual void completeItems(QMap<QString, QVariant> *items) const;

private:
    bool readTwoStep(ReplyReader &reader, CommandClass &command,
                     QMap<QString, QVariant> *items) const;
    bool readOneStep(ReplyReader &reader, CommandClass &command,
                     QMap<QString, QVariant> *items) const;

    const std::string m_header; // "RES_<name>{%n}"
    const ReadingStyle m_style;
    const std::vector<ValueStep> m_steps;
};
