/*
 * Turns a reply of fixed shape into a result and named items. convert collects the items in a
 * local map through one of two readers, lets completeItems adjust them and only then copies them
 * to the command, so a failed reading never leaves half of its items there. Entries of the command
 * under other keys stay.
 */
#include "GroupReplyConverter.h"

#include "CommandClass.h"
#include "ReplyReader.h"

GroupReplyConverter::GroupReplyConverter(const std::string &replyName, ReadingStyle style,
                                         std::vector<ValueStep> steps, QObject *parent)
    : AbstractConvertCommand(parent), m_header("RES_" + replyName + "{%n}"), m_style(style),
      m_steps(std::move(steps))
{
}

bool GroupReplyConverter::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    QMap<QString, QVariant> items;
    const bool read = m_style == ReadingStyle::TwoStep ? readTwoStep(reader, command, &items)
                                                       : readOneStep(reader, command, &items);
    if (!read)
        return false;
    // Also runs when endsAtResult ended the reading early, so an override may find the items of
    // the steps missing.
    completeItems(&items);
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        command.itemMap.insert(it.key(), it.value());
    return true;
}

bool GroupReplyConverter::readTwoStep(ReplyReader &reader, CommandClass &command,
                                      QMap<QString, QVariant> *items) const
{
    if (!reader.read(m_header))
        return false;
    const qint64 result = reader.number(0);
    command.result = QVariant(qlonglong(result));
    if (endsAtResult(result, items))
        return true;
    for (const ValueStep &step : m_steps) {
        if (!reader.read(step.format))
            return false;
        // Value numbers start at 0 again with each read, unlike in readOneStep.
        takeReplyFields(reader, step.fields, 0, items);
    }
    return true;
}

bool GroupReplyConverter::readOneStep(ReplyReader &reader, CommandClass &command,
                                      QMap<QString, QVariant> *items) const
{
    std::string format = m_header;
    for (const ValueStep &step : m_steps)
        format += step.format;
    if (!reader.read(format)) {
        if (m_style == ReadingStyle::OneStepMarking)
            command.result = QVariant(int(-1));
        return false;
    }
    command.result = QVariant(qlonglong(reader.number(0)));
    // Value 0 is the result. A first step "{%n,%s}" with a Number and a Text field takes values 1
    // and 2, and the next step starts at 3.
    int index = 1;
    for (const ValueStep &step : m_steps)
        index = takeReplyFields(reader, step.fields, index, items);
    return true;
}

bool GroupReplyConverter::endsAtResult(qint64, QMap<QString, QVariant> *) const
{
    return false;
}

void GroupReplyConverter::completeItems(QMap<QString, QVariant> *) const {}
